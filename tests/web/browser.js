// What the browser tests and the page's benchmark share: the browser engine
// (below), the web build's site served on 127.0.0.1, the page's keys, and its
// terminal's screen, size and status line, each read again until it is as
// expected (eventually).
'use strict';

const assert = require('node:assert');
const {spawn} = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const {inspect, isDeepStrictEqual} = require('node:util');
const puppeteer = require('puppeteer-core');
const {serve} = require('../../web/serve.js');
const {PROMPT, KEYS} = require('./typed_cases.js');

const ENGINE = process.env.KVADRAT_ENGINE || 'chromium';
const CHROMIUM = process.env.KVADRAT_CHROMIUM || '/usr/bin/chromium';
const FIREFOX = process.env.KVADRAT_FIREFOX || '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = process.env.KVADRAT_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const MINIBROWSER =
    process.env.KVADRAT_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const RUNNING = 'Program běží.';
const LIMIT = 10000;  // ms for anything awaited to appear

// --- The engines ---------------------------------------------------------------
// One small driver over the three engines the page is tested in, chosen by
// KVADRAT_ENGINE (chromium, the default; firefox; webkit):
//   Chromium: Debian's chromium over the DevTools protocol (puppeteer-core);
//   Firefox: Debian's firefox-esr over WebDriver BiDi (puppeteer-core);
//   WebKit: Debian's WebKitWebDriver and its MiniBrowser over WebDriver
//     (selenium-webdriver), in an X server of its own (xvfb-run).
// startBrowser() resolves to {engine, newPage(viewport), close()}; a page is
//   goto(url), reload(), goBack(): navigation, resolved once loaded;
//   evaluate(fn, ...args): fn run in the page (args and result as JSON), its
//     promise awaited;
//   setViewport({width, height}): the page's own width and height in CSS px;
//   down(key), up(key), type(text): keys as puppeteer names them (Enter,
//     Control, a letter); text typed key by key;
//   clickAt(x, y, count), click(selector): the mouse;
//   screenshot(file), close();
//   puppeteer: the puppeteer page, or null (WebKit), for what one engine alone
//     offers.

// Each browser has a folder of its own for its profile, caches and service
// workers, removed when it closes: runs stay apart.
function ownFolder(engine) {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'kvadrat-' + engine + '-'));
}

// language: the one language the browser asks pages in (Czech unless said).
function startBrowser(engine = ENGINE, {language = 'cs'} = {}) {
  const start = {chromium: startChromium, firefox: startFirefox, webkit: startWebKit}[engine];
  if (!start) throw new Error('KVADRAT_ENGINE is chromium, firefox or webkit, not ' + engine);
  return start(language);
}

// Chromium as root needs --no-sandbox; the rest keeps it from reaching out to
// a network that is not there. Its languages are the one asked for alone, so
// that the page is in it (Czech, as most tests read it).
async function startChromium(language) {
  const profile = ownFolder('chromium');
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--accept-lang=' + language
    ],
  });
  return puppeteerBrowser('chromium', browser, profile);
}

async function startFirefox(language) {
  const profile = ownFolder('firefox');
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    headless: true,
    userDataDir: profile,
    extraPrefsFirefox: {'intl.accept_languages': language},
  });
  return puppeteerBrowser('firefox', browser, profile);
}

function puppeteerBrowser(engine, browser, profile) {
  return {
    engine,
    narrowest: 0,
    puppeteer: browser,
    async newPage(viewport) {
      const page = await browser.newPage();
      if (viewport) await page.setViewport(viewport);
      return puppeteerPage(engine, page);
    },
    async close() {
      await browser.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

function puppeteerPage(engine, page) {
  return {
    engine,
    puppeteer: page,
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    // Firefox's driver waits in vain for a load when the back-forward cache
    // brings the page back: there the page goes back itself.
    goBack: () => engine === 'firefox' ?
        page.evaluate(() => void setTimeout(() => history.back())) :
        page.goBack(),
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    setViewport: (viewport) => page.setViewport(viewport),
    async press(chord) {
      const keys = chord.split('+');
      for (const key of keys) await page.keyboard.down(key);
      for (const key of keys.reverse()) await page.keyboard.up(key);
    },
    type: (text) => page.keyboard.type(text),
    clickAt: (x, y, count = 1) => page.mouse.click(x, y, {count}),
    click: (selector) => page.click(selector),
    screenshot: (file) => page.screenshot({path: file, fullPage: true}),
    close: () => page.close(),
  };
}

// A port nothing listens on, for the WebKit driver.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// An X server of its own for MiniBrowser, on a display number it picks
// itself (-displayfd: no two servers race for one, as xvfb-run -a's may);
// resolves once it takes clients, to its display and its process.
function startXServer() {
  const server = spawn(
      'Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1920x1200x24'],
      {detached: true, stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  return new Promise((resolve, reject) => {
    let said = '';
    server.stdio[3].on('data', (data) => {
      said += data;
      if (said.endsWith('\n')) resolve({display: ':' + said.trim(), server});
    });
    server.once('error', reject);
    server.once('exit', (status) => reject(new Error('Xvfb ended with ' + status)));
  });
}

// Each process group ended, and waited for until none of its processes is
// left.
async function endGroups(leaders) {
  const alive = (leader) => {
    try {
      process.kill(-leader.pid, 0);
      return true;
    } catch (error) {
      if (error.code === 'ESRCH') return false;
      throw error;
    }
  };
  for (const leader of leaders) {
    if (alive(leader)) process.kill(-leader.pid, 'SIGTERM');
  }
  await eventually('the processes ended', () => leaders.some(alive), false);
}

// Resolves once something listens on port.
function listening(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    socket.once('connect', () => {
      socket.destroy();
      resolve(true);
    });
    socket.once('error', () => resolve(false));
  });
}

// The WebKit driver and its MiniBrowser on an X server of their own, each in
// a process group of its own that close() ends whole. MiniBrowser keeps its
// service workers and caches under XDG_DATA_HOME and XDG_CACHE_HOME: they are
// the browser's own folder.
// WebKitGTK takes the page's language from its process's locale (C's is
// English): MiniBrowser runs in a locale of the language, compiled into the
// browser's own folder (localedef, LOCPATH), since a machine may have none
// but C's.
const LOCALES = {cs: 'cs_CZ', en: 'en_US'};

function localeOf(language, home) {
  const name = LOCALES[language] + '.UTF-8';
  const folder = path.join(home, 'locale');
  fs.mkdirSync(folder, {recursive: true});
  const made = require('node:child_process').spawnSync(
      'localedef', ['-i', LOCALES[language], '-f', 'UTF-8', path.join(folder, name)],
      {stdio: ['ignore', 'ignore', 'pipe'], encoding: 'utf8'});
  if (made.status !== 0 && !fs.existsSync(path.join(folder, name))) {
    throw new Error('localedef ' + name + ': ' + made.stderr);
  }
  return {LOCPATH: folder, LC_ALL: name, LANGUAGE: language};
}

async function startWebKit(language) {
  const {Builder} = require('selenium-webdriver');
  const home = ownFolder('webkit');
  const locale = localeOf(language, home);
  const port = await freePort();
  const {display, server: xServer} = await startXServer();
  const driverServer = spawn(WEBKIT_DRIVER, ['--port=' + port], {
    detached: true,
    stdio: 'ignore',
    env: {
      ...process.env,
      DISPLAY: display,
      XDG_DATA_HOME: path.join(home, 'data'),
      XDG_CACHE_HOME: path.join(home, 'cache'),
      XDG_CONFIG_HOME: path.join(home, 'config'),
      ...locale,
    },
  });
  const stop = async () => {
    await endGroups([driverServer, xServer]);
    fs.rmSync(home, {recursive: true, force: true});
  };
  const capabilities = {
    browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': {binary: MINIBROWSER, args: ['--automation']},
  };
  let driver;
  try {
    await eventually('the WebKit driver listening', () => listening(port), true);
    driver = await new Builder()
                 .usingServer('http://127.0.0.1:' + port)
                 .withCapabilities(capabilities)
                 .build();
  } catch (error) {
    await stop();
    throw error;
  }
  return {
    engine: 'webkit',
    narrowest: WEBKIT_NARROWEST,
    puppeteer: null,
    async newPage(viewport) {
      const page = seleniumPage(driver);
      await page.goto('about:blank');
      if (viewport) await page.setViewport(viewport);
      return page;
    },
    async close() {
      await driver.quit();
      await stop();
    },
  };
}

// MiniBrowser's window is never narrower.
const WEBKIT_NARROWEST = 447;

// WebDriver's one window is the page: a new page is a new document in it,
// and closing one leaves a blank one.
function seleniumPage(driver) {
  const {Key, Origin, By} = require('selenium-webdriver');
  const KEY_CODES = {
    Enter: Key.ENTER,
    Backspace: Key.BACK_SPACE,
    Tab: Key.TAB,
    Escape: Key.ESCAPE,
    Shift: Key.SHIFT,
    Control: Key.CONTROL,
    Alt: Key.ALT,
  };
  const keyOf = (key) => KEY_CODES[key] || key;
  const evaluate = (fn, ...args) =>
      driver.executeScript('return (' + fn + ').apply(null, arguments);', ...args);
  return {
    engine: 'webkit',
    puppeteer: null,
    goto: (url) => driver.get(url),
    reload: () => driver.navigate().refresh(),
    goBack: () => driver.navigate().back(),
    evaluate,
    // The window's frame is what it has beyond the page.
    async setViewport({width, height}) {
      if (width < WEBKIT_NARROWEST) {
        throw new Error('MiniBrowser\'s window is never narrower than ' + WEBKIT_NARROWEST + ' px');
      }
      const browserWindow = driver.manage().window();
      const set = async () => {
        const [innerWidth, innerHeight] =
            await evaluate(() => [window.innerWidth, window.innerHeight]);
        const outer = await browserWindow.getRect();
        if (innerWidth === width && innerHeight === height) return true;
        await browserWindow.setRect(
            {width: outer.width + width - innerWidth, height: outer.height + height - innerHeight});
        return false;
      };
      await eventually('the window at ' + width + ' × ' + height, set, true);
    },
    async press(chord) {
      const keys = chord.split('+').map(keyOf);
      const actions = driver.actions();
      for (const key of keys) actions.keyDown(key);
      for (const key of keys.reverse()) actions.keyUp(key);
      await actions.perform();
    },
    type: (text) =>
        driver.actions().sendKeys(...[...text].map((c) => c === '\t' ? Key.TAB : c)).perform(),
    async clickAt(x, y, count = 1) {
      const actions =
          driver.actions().move({x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT});
      for (let click = 0; click < count; ++click) actions.click();
      await actions.perform();
    },
    click: async (selector) => (await driver.findElement(By.css(selector))).click(),
    screenshot: async (file) => fs.writeFileSync(file, await driver.takeScreenshot(), 'base64'),
    // What follows is done in the page's frame number (its functions, its
    // keys), until the next page.
    enterFrame: (number) => driver.switchTo().frame(number),
    close: () => driver.get('about:blank'),
  };
}

// Serves folder on a free port; resolves to its address and the server,
// which stop() ends with every connection it holds.
async function serveFolder(folder) {
  const server = await serve(folder, 0);
  return {
    server,
    url: 'http://127.0.0.1:' + server.address().port + '/',
    stop() {
      server.close();
      server.closeAllConnections();
    },
  };
}

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

// What a test reads of a screen it reads again until it is as expected, within
// the one time limit: whatever shows it (a page, a tmux pane, an accessibility
// tree) shows it on its own time. expected is a value, compared deeply, or a
// predicate; resolves to what was read. A read that fails (a page between two
// documents) is read again too. In vain, it fails with what was read last
// (against the value expected), or with the read's own failure.
async function eventually(what, read, expected) {
  const matches =
      typeof expected === 'function' ? expected : (value) => isDeepStrictEqual(value, expected);
  const until = Date.now() + LIMIT;
  for (;;) {
    let value;
    let failure = null;
    try {
      value = await read();
      if (matches(value)) return value;
    } catch (error) {
      failure = error;
    }
    if (Date.now() > until) {
      if (failure) throw failure;
      const message = 'waited ' + LIMIT + ' ms in vain for ' + what;
      if (typeof expected === 'function') {
        assert.fail(message + '; there was:\n' + inspect(value, {depth: 4}));
      }
      assert.deepStrictEqual(value, expected, message);
    }
    await sleep(20);
  }
}

// --- The page's keys ---------------------------------------------------------
// A step is text to type, {paste: text} to paste with Ctrl+V, {until: line}
// to wait for line on the screen, or one of the keys of typed_cases.js.

// Pastes text as a user does: into the clipboard, then Ctrl+V. The page's
// origin must be allowed the clipboard (allowClipboard). WebKit lets no
// script write the clipboard, and no driver's key make a page's script
// trusted: there the text is copied with Ctrl+C from a text field of its own,
// the terminal focused again.
async function paste(page, text) {
  if (page.engine === 'webkit') {
    await page.evaluate((value) => {
      const field = document.createElement('textarea');
      field.id = 'kvadrat-test-clipboard';
      field.value = value;
      document.body.append(field);
      field.select();
    }, text);
    await page.press('Control+c');
    await page.evaluate(() => {
      document.getElementById('kvadrat-test-clipboard').remove();
      document.querySelector('.xterm-helper-textarea').focus();
    });
  } else {
    await page.evaluate((value) => navigator.clipboard.writeText(value), text);
  }
  await page.press('Control+v');
}

async function allowClipboard(browser, url) {
  if (browser.engine !== 'chromium') return;
  await browser.puppeteer.defaultBrowserContext().overridePermissions(
      new URL(url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
}

async function typeOnPage(page, steps) {
  for (const step of steps) {
    if (step.paste !== undefined) {
      await paste(page, step.paste);
    } else if (step.until !== undefined) {
      await waitForScreenLine(page, step.until);
    } else if (KEYS[step]) {
      for (const chord of KEYS[step].page) await page.press(chord);
    } else {
      await page.type(step);
    }
  }
}

// --- The page ----------------------------------------------------------------
const TERMINAL_INPUT = 'xterm-helper-textarea';  // the focus in the terminal
const MAX_COLUMNS = 80;
const MAX_ROWS = 24;

// A new page of url, the prompt on its screen.
async function openPage(browser, url, viewport = {
  width: 960,
  height: 760
}) {
  const page = await browser.newPage(viewport);
  await page.goto(url);
  await waitForScreenLine(page, PROMPT);
  return page;
}

// The terminal's rows as text, trailing blanks cut, trailing empty rows left
// out.
function screenOf(page) {
  return page.evaluate(() => {
    const rows = [...document.querySelectorAll('#terminal .xterm-rows > div')];
    const lines = rows.map((row) => row.textContent.replace(/\u00a0/g, ' ').trimEnd());
    while (lines.length && lines[lines.length - 1] === '') lines.pop();
    return lines;
  });
}

function statusOf(page) {
  return page.evaluate(() => document.getElementById('status').textContent);
}

// The focused element: its id, or else its class or its tag.
function focusOf(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    return element.id || element.className || element.tagName;
  });
}

// The terminal as drawn, measured: its cell (the first row's height, and its
// first run of text's width over its characters, single-width ones as the
// prompt's are), its rows and columns, its screen and the box's content
// (without the padding, and the vertical scroll bar's width as gutter).
function geometryOf(page) {
  return page.evaluate(() => {
    const box = document.getElementById('terminal');
    const screen = box.querySelector('.xterm-screen').getBoundingClientRect();
    const row = box.querySelector('.xterm-rows > div');
    const run = row && row.querySelector('span');
    const scrollBar = box.querySelector('.scrollbar.vertical');
    const style = getComputedStyle(box);
    const outer = box.getBoundingClientRect();
    const content = {
      left: outer.left + parseFloat(style.paddingLeft),
      top: outer.top + parseFloat(style.paddingTop),
      right: outer.right - parseFloat(style.paddingRight),
      bottom: outer.bottom - parseFloat(style.paddingBottom),
    };
    const cell = {
      width: run ? run.getBoundingClientRect().width / [...run.textContent].length : 0,
      height: row ? row.getBoundingClientRect().height : 0,
    };
    return {
      cell,
      columns: cell.width ? Math.round(screen.width / cell.width) : 0,
      rows: box.querySelectorAll('.xterm-rows > div').length,
      screen: {left: screen.left, top: screen.top, right: screen.right, bottom: screen.bottom},
      content,
      gutter: scrollBar ? scrollBar.getBoundingClientRect().width : 0,
    };
  });
}

// The terminal's rows and columns, once it is drawn.
async function sizeOf(page) {
  const {columns, rows} = await eventually(
      'the terminal drawn', () => geometryOf(page), ({columns, rows}) => columns > 0 && rows > 0);
  return {columns, rows};
}

// Text of single-width characters as the rows of a terminal of that many
// columns show it.
function wrapped(text, columns) {
  const rows = [];
  for (let start = 0; start < text.length; start += columns) {
    rows.push(text.slice(start, start + columns));
  }
  return rows;
}

// The eight digits of an escape text's location differ between builds.
function withoutLocations(lines) {
  return lines.map((line) => line.replace(/ at [0-9A-F]{8}\.$/, ' at XXXXXXXX.'));
}

// Waits for the screen (as view shows it) to be expected; resolves to it.
function expectScreen(page, expected, view = (lines) => lines) {
  return eventually('the screen', async () => view(await screenOf(page)), expected);
}

function waitForScreenLine(page, line) {
  return eventually(
      '"' + line + '" on the screen', () => screenOf(page), (lines) => lines.includes(line));
}

// Waits for the status line (a text, or a pattern it matches).
function expectStatus(page, expected) {
  const matches = expected instanceof RegExp ? (text) => expected.test(text) : expected;
  return eventually('the status line', () => statusOf(page), matches);
}

// Waits for the end of the program, with this exit status.
function expectEnd(page, exitStatus) {
  const endedWith = async () => {
    const match = /^Program skončil s návratovým kódem (\d+)/.exec(await statusOf(page));
    return match ? Number(match[1]) : 'still running';
  };
  return eventually('the end of the program', endedWith, exitStatus);
}

// Waits for the focus to be where expected (a value of focusOf, or a
// predicate).
function expectFocus(page, expected) {
  return eventually('the focus', () => focusOf(page), expected);
}

// What axe-core (the npm package's script, put into the page) finds wrong with
// the page as it stands: each violation's rule and the elements it names.
const AXE_SOURCE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
async function accessViolations(page) {
  await page.evaluate((source) => {
    const script = document.createElement('script');
    script.textContent = source;
    document.head.append(script);
  }, AXE_SOURCE);
  return page.evaluate(
      async () => (await axe.run())
                      .violations.map(
                          (violation) => violation.id + ': ' +
                              violation.nodes.map((node) => node.html).join(' | ')));
}

module.exports = {
  accessViolations,
  ENGINE,
  PROMPT,
  RUNNING,
  KEYS,
  TERMINAL_INPUT,
  MAX_COLUMNS,
  MAX_ROWS,
  startBrowser,
  serveFolder,
  eventually,
  allowClipboard,
  typeOnPage,
  openPage,
  screenOf,
  statusOf,
  geometryOf,
  sizeOf,
  wrapped,
  withoutLocations,
  expectScreen,
  waitForScreenLine,
  expectStatus,
  expectEnd,
  expectFocus,
};
