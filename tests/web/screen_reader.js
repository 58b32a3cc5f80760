// A real screen reader for the page's tests: Orca (Debian's orca) following a
// browser window (Firefox ESR or Chromium, not headless) on an X display of
// its own (Xvfb), with a D-Bus session bus and an accessibility bus of its
// own, keys typed as real X key events (xdotool). Orca speaks through
// speech-dispatcher, whose configuration here (under an XDG_CONFIG_HOME of
// the harness's own) has one output module, sd_generic, that appends each
// text it is given to a file instead of making a sound: what Orca says is
// read from that file, again until the expected speech is there. Orca's debug
// file tells why it dropped, merged or reordered something.
'use strict';

const assert = require('node:assert');
const {spawn, execFile} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {isDeepStrictEqual, promisify} = require('node:util');

const run = promisify(execFile);
const LIMIT = 30000;  // ms for what is awaited to be spoken
const SCREEN = '1280x1024x24';
const SPOKEN_FILE = 'spoken.txt';
const DEBUG_FILE = 'orca-debug.txt';

// The browsers, each started on the page as a user starts it: a window of
// its own, a profile of its own, nothing fetched from elsewhere. Chromium
// builds its accessibility tree only when asked to; Firefox does when a
// screen reader runs.
const BROWSERS = {
  firefox: {
    executable: process.env.KVADRAT_FIREFOX || '/usr/bin/firefox-esr',
    windowClass: 'firefox',
    args: (profile, url) => ['--no-remote', '--new-instance', '--profile', profile, url],
    prepare(profile) {
      // The first run's pages and questions would take the focus from the page.
      const preferences = {
        'browser.shell.checkDefaultBrowser': false,
        'browser.startup.homepage_override.mstone': 'ignore',
        'browser.aboutwelcome.enabled': false,
        'startup.homepage_welcome_url': '',
        'startup.homepage_welcome_url.additional': '',
        'datareporting.policy.dataSubmissionEnabled': false,
        'toolkit.telemetry.reportingpolicy.firstRun': false,
        'browser.tabs.warnOnClose': false,
        'browser.sessionstore.resume_from_crash': false,
        'app.update.enabled': false,
        'extensions.update.enabled': false,
        'browser.translations.automaticallyPopup': false,
        'accessibility.force_disabled': 0,
        // Czech alone, so that the page is Czech, as the tests hear it.
        'intl.accept_languages': 'cs',
      };
      fs.writeFileSync(
          path.join(profile, 'user.js'),
          Object.entries(preferences)
              .map(
                  ([name, value]) =>
                      'user_pref(' + JSON.stringify(name) + ', ' + JSON.stringify(value) + ');\n')
              .join(''));
    },
  },
  chromium: {
    executable: process.env.KVADRAT_CHROMIUM || '/usr/bin/chromium',
    windowClass: 'chromium',
    args: (profile, url) =>
        ['--no-sandbox', '--force-renderer-accessibility', '--user-data-dir=' + profile,
         '--no-first-run', '--no-default-browser-check', '--disable-gpu', '--disable-quic',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--password-store=basic', '--window-position=0,0', '--window-size=1200,1000',
         // Czech alone, so that the page is Czech, as the tests hear it.
         '--accept-lang=cs', url],
    // Its offer to translate a Czech page would take the focus from the page.
    prepare(profile) {
      fs.mkdirSync(path.join(profile, 'Default'));
      fs.writeFileSync(
          path.join(profile, 'Default', 'Preferences'),
          JSON.stringify({translate: {enabled: false}}));
    },
  },
};

// speech-dispatcher's configuration: sd_generic the only module, and its
// command hands the text to a script that appends it to the file, one
// utterance a line (its line breaks made blanks). The text is not cut at
// punctuation, so that an utterance stays one line.
function speechConfiguration(config, spoken) {
  const folder = path.join(config, 'speech-dispatcher');
  fs.mkdirSync(path.join(folder, 'modules'), {recursive: true});
  const record = path.join(folder, 'record');
  fs.writeFileSync(
      record, '#!/bin/sh\n{ tr \'\\n\' \' \'; echo; } >>\'' + spoken + '\'\n', {mode: 0o755});
  fs.writeFileSync(path.join(config, '..', '.libao'), 'default_driver=null\n');
  fs.writeFileSync(path.join(folder, 'speechd.conf'), [
    'AddModule "file" "sd_generic" "file.conf"',
    'DefaultModule file',
    'LanguageDefaultModule "cs" "file"',
    'LanguageDefaultModule "en" "file"',
    // An audio output opened but never played into (libao's null driver):
    // speech-dispatcher refuses to start without one.
    'AudioOutputMethod "libao"',
    'LogLevel 5',
    '',
  ].join('\n'));
  fs.writeFileSync(path.join(folder, 'modules', 'file.conf'), [
    'GenericExecuteSynth "printf %s \\\'$DATA\\\' | ' + record + '"',
    // The text is cut where a delimiter is followed by a blank; none is: a
    // byte that no text has (an empty list is refused).
    'GenericDelimiters "\x01"',
    'GenericMaxChunkLength 1000000',
    'Debug 1',
    'GenericLanguage "cs" "cs" "utf-8"',
    'GenericLanguage "en" "en" "utf-8"',
    'AddVoice "cs" "MALE1" "cs"',
    'AddVoice "en" "MALE1" "en"',
    'DefaultVoice "cs"',
    '',
  ].join('\n'));
}

// Starts a program; its output goes to a log file in folder.
function start(folder, name, command, args, env) {
  const log = fs.openSync(path.join(folder, name + '.log'), 'a');
  const child = spawn(command, args, {env, stdio: ['ignore', log, log], detached: true});
  fs.closeSync(log);
  child.on('error', () => {});
  return child;
}

// Xvfb on the first free display: it writes the display's number to the
// file descriptor given.
function startDisplay(folder) {
  return new Promise((resolve, reject) => {
    const log = fs.openSync(path.join(folder, 'Xvfb.log'), 'a');
    const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', SCREEN, '-nolisten', 'tcp'], {
      stdio: ['ignore', 'ignore', log, 'pipe'],
      detached: true,
    });
    fs.closeSync(log);
    let number = '';
    child.stdio[3].on('data', (data) => {
      number += data;
      if (number.includes('\n')) resolve({child, display: ':' + number.trim()});
    });
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error('Xvfb ended with ' + code)));
  });
}

// A session bus of its own, as dbus-run-session makes one: its address is the
// first line the daemon prints.
function startSessionBus(folder, env) {
  return new Promise((resolve, reject) => {
    const log = fs.openSync(path.join(folder, 'dbus.log'), 'a');
    const child = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], {
      env,
      stdio: ['ignore', 'pipe', log],
      detached: true,
    });
    fs.closeSync(log);
    let address = '';
    child.stdout.on('data', (data) => {
      address += data;
      if (address.includes('\n')) resolve({child, address: address.trim()});
    });
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error('dbus-daemon ended with ' + code)));
  });
}

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

// What has been spoken so far: one utterance a line, blanks collapsed.
function spokenIn(file) {
  if (!fs.existsSync(file)) return [];
  return fs.readFileSync(file, 'utf8')
      .split('\n')
      .map((line) => line.replace(/\s+/g, ' ').trim())
      .filter((line) => line !== '');
}

// speech-dispatcher, which Orca started and which left Orca's process group
// to run on its own, ended by the number it wrote in its runtime folder.
async function stopSpeechServer(runtime) {
  const pidFile = path.join(runtime, 'speech-dispatcher', 'pid', 'speech-dispatcher.pid');
  if (!fs.existsSync(pidFile)) return;
  const pid = Number(fs.readFileSync(pidFile, 'utf8'));
  const running = () => {
    try {
      process.kill(pid, 0);
      return true;
    } catch (error) {
      return false;
    }
  };
  if (!(pid > 0) || !running()) return;
  process.kill(pid, 'SIGTERM');
  const until = Date.now() + LIMIT;
  while (running() && Date.now() < until) await sleep(20);
}

// The document portal, which the session bus started for the browser, leaves
// its file system mounted in the runtime folder when it is ended.
async function unmountPortal(runtime) {
  const mountPoint = path.join(runtime, 'doc');
  const mounts = fs.readFileSync('/proc/self/mounts', 'utf8').split('\n');
  if (!mounts.some((line) => line.split(' ')[1] === mountPoint)) return;
  await run('fusermount3', ['-u', '-z', mountPoint]).catch(() => run('umount', ['-l', mountPoint]));
}

// Orca, speech-dispatcher and one browser on a display of their own.
async function startScreenReader(browserName, url) {
  const browser = BROWSERS[browserName];
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kvadrat-orca-'));
  const home = path.join(folder, 'home');
  const runtime = path.join(folder, 'runtime');
  fs.mkdirSync(home);
  fs.mkdirSync(runtime, {mode: 0o700});
  const spoken = path.join(folder, SPOKEN_FILE);
  speechConfiguration(path.join(home, '.config'), spoken);
  const children = [];
  const {child: xvfb, display} = await startDisplay(folder);
  children.push(xvfb);
  const env = {
    PATH: process.env.PATH,
    HOME: home,
    XDG_CONFIG_HOME: path.join(home, '.config'),
    XDG_DATA_HOME: path.join(home, '.local', 'share'),
    XDG_CACHE_HOME: path.join(home, '.cache'),
    XDG_RUNTIME_DIR: runtime,
    DISPLAY: display,
    LANG: 'C.UTF-8',
    GTK_MODULES: 'gail:atk-bridge',
    MOZ_ENABLE_WAYLAND: '0',
  };
  const bus = await startSessionBus(folder, env);
  children.push(bus.child);
  env.DBUS_SESSION_BUS_ADDRESS = bus.address;
  children.push(start(
      folder, 'at-spi-bus-launcher', '/usr/libexec/at-spi-bus-launcher', ['--launch-immediately'],
      env));
  // Not --replace: that ends every other Orca of the user, whoever started it.
  // Orca refuses to start beside another of the same user, so the tests that
  // start one run one at a time.
  const orca =
      start(folder, 'orca', 'orca', ['--debug-file=' + path.join(folder, DEBUG_FILE)], env);
  children.push(orca);
  const session = {
    folder,
    display,
    env,
    children,
    spoken: () => spokenIn(spoken),
    // Ends each program started, with what it started, and waits for them;
    // Orca is asked first, so that it writes out the rest of its debug file.
    async stop() {
      if (orca.exitCode === null && orca.signalCode === null) {
        const ended = new Promise((resolve) => orca.once('exit', resolve));
        orca.kill('SIGTERM');
        await Promise.race([ended, sleep(5000)]);
      }
      for (const child of children.reverse()) {
        if (child.exitCode !== null || child.signalCode !== null) continue;
        const ended = new Promise((resolve) => child.once('exit', resolve));
        try {
          process.kill(-child.pid, 'SIGKILL');
          await ended;
        } catch (error) {
          // ended already
        }
      }
      await stopSpeechServer(runtime);
      await unmountPortal(runtime);
      if (!session.failed && !process.env.KVADRAT_KEEP_ORCA)
        fs.rmSync(folder, {recursive: true, force: true});
    },
  };
  try {
    // Orca says so once it runs.
    await waitForSpeech(session, 'Orca to start', (utterances) => {
      if (orca.exitCode !== null) {
        assert.fail(
            'Orca ended at its start: ' + fs.readFileSync(path.join(folder, 'orca.log'), 'utf8'));
      }
      return utterances.length > 0;
    });
    const profile = path.join(folder, 'profile');
    fs.mkdirSync(profile);
    browser.prepare(profile);
    children.push(start(folder, browserName, browser.executable, browser.args(profile, url), env));
    const {stdout} = await run(
        'xdotool', ['search', '--sync', '--onlyvisible', '--class', browser.windowClass],
        {env, timeout: LIMIT});
    session.window = stdout.trim().split('\n').pop();
    await xdotool(session, 'windowfocus', '--sync', session.window);
  } catch (error) {
    session.failed = true;
    await session.stop();
    throw error;
  }
  return session;
}

function xdotool(session, ...args) { return run('xdotool', args, {env: session.env}); }

// Types text as keys on the X display, into the focused window.
function typeKeys(session, text) {
  return text === '' ? Promise.resolve() : xdotool(session, 'type', '--delay', '40', text);
}

function pressKey(session, key) { return xdotool(session, 'key', key); }

// Text as compared: blanks collapsed, an escape text's location (eight hex
// digits, which differ between builds) as XXXXXXXX.
function normalized(text) {
  return text.replace(/\s+/g, ' ').trim().replace(/ at [0-9A-F]{8}\./g, ' at XXXXXXXX.');
}

// The lines of a dialogue in what was spoken, in the order spoken. An
// utterance counts when it is made of lines of the dialogue alone, after the
// name of the region it came from, which Orca may say first; the rest (key
// echo, the page's other texts) is not the dialogue's.
function dialogueIn(utterances, lines, regionName) {
  const known = lines.map(normalized).sort((a, b) => b.length - a.length);
  const found = [];
  for (const utterance of utterances) {
    let rest = normalized(utterance);
    if (rest.startsWith(regionName + ' ')) rest = rest.slice(regionName.length + 1);
    const parts = [];
    for (;;) {
      const line = known.find((text) => rest === text || rest.startsWith(text + ' '));
      if (!line) break;
      parts.push(line);
      rest = rest.slice(line.length).trimStart();
    }
    if (rest === '') found.push(...parts);
  }
  return found;
}

// Waits until what has been spoken since a mark (a count of utterances)
// satisfies expected; resolves to the utterances since then. In vain, it
// fails with them, and the session's folder is kept for Orca's debug file.
async function waitForSpeech(session, what, expected, since = 0) {
  const until = Date.now() + LIMIT;
  for (;;) {
    const utterances = session.spoken().slice(since);
    if (expected(utterances)) return utterances;
    if (Date.now() > until) {
      session.failed = true;
      assert.fail(
          'waited ' + LIMIT + ' ms in vain for ' + what + '; Orca said:\n' + utterances.join('\n') +
          '\n(Orca\'s debug file: ' + path.join(session.folder, DEBUG_FILE) + ')');
    }
    await sleep(50);
  }
}

// Waits until the dialogue spoken since a mark is expected (its lines, in
// order, each once); in vain, fails with the difference.
async function expectDialogue(session, expected, lines, regionName, since) {
  const heard = (utterances) => dialogueIn(utterances, lines, regionName);
  const want = expected.map(normalized);
  try {
    await waitForSpeech(
        session, 'the dialogue', (utterances) => isDeepStrictEqual(heard(utterances), want), since);
  } catch (error) {
    const utterances = session.spoken().slice(since);
    assert.deepStrictEqual(heard(utterances), want, error.message);
  }
}

module.exports = {
  BROWSERS,
  startScreenReader,
  typeKeys,
  pressKey,
  normalized,
  dialogueIn,
  waitForSpeech,
  expectDialogue,
};
