// The page in headless Chromium: the program starts with the page, its
// terminal is its console, and each screen is the one a Linux terminal shows
// for the same keys (the host build's kvadrat in tmux, 80 × 24 like the
// page's terminal). Needs the web build (build-web/), the host build
// (build/kvadrat), Chromium and tmux; `make test-web` makes and runs it.
// KVADRAT_SCREENSHOT names a file for a picture of the page after a solved
// equation.
'use strict';

const assert = require('node:assert');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {test, before, after} = require('node:test');
const {StartBrowser, ServeFolder, ScreenOf} = require('./browser.js');

const kRoot = path.resolve(__dirname, '../..');
const kWebBuild = path.resolve(kRoot, process.env.KVADRAT_WEB_BUILD || 'build-web');
const kLinuxProgram = path.resolve(kRoot, process.env.KVADRAT_LINUX_PROGRAM || 'build/kvadrat');
const kPrompt = 'Zadejte a,b,c:';
const kRunning = 'Program běží.';
const kLimit = 10000;  // ms for anything to appear

let chromium;
let site;

before(async () => {
  chromium = await StartBrowser();
  site = await ServeFolder(kWebBuild);
});

after(async () => {
  await chromium.close();
  site.server.close();
});

// --- The keys, on the page and in tmux -------------------------------------
// A step is text to type, or one of the keys below.
const kKeys = {
  Enter: {page: ['Enter'], tmux: ['Enter']},
  Backspace: {page: ['Backspace'], tmux: ['BSpace']},
  // A Linux terminal stops the program at Ctrl+Z; Ctrl+V before it passes
  // byte 26 on, shown as ^Z as the page shows it.
  CtrlZ: {page: ['Control+z'], tmux: ['C-v', 'C-z']},
  CtrlD: {page: ['Control+d'], tmux: ['C-d']},
  CtrlC: {page: ['Control+c'], tmux: ['C-c']},
  Tab: {page: ['Tab'], tmux: ['Tab']},
};

async function Press(page, chord) {
  const keys = chord.split('+');
  for (const key of keys) await page.keyboard.down(key);
  for (const key of keys.reverse()) await page.keyboard.up(key);
}

async function TypeOnPage(page, steps) {
  for (const step of steps) {
    if (kKeys[step]) {
      for (const chord of kKeys[step].page) await Press(page, chord);
    } else {
      await page.keyboard.type(step);
    }
  }
}

// Each screen is made by a tmux server of its own.
let tmuxServers = 0;

function Tmux(...words) {
  const server = 'kvadrat-test-' + process.pid + '-' + tmuxServers;
  return execFileSync('tmux', ['-L', server, '-f', '/dev/null', ...words], {encoding: 'utf8'});
}

function Sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Waits until check gives a value; seen, if given, tells what there was
// instead when the wait is in vain.
async function WaitFor(what, check, seen = () => '') {
  const until = Date.now() + kLimit;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > until) throw new Error('waited in vain for ' + what + seen());
    await Sleep(20);
  }
}

// The Linux build's screen in tmux after steps, and its exit status: once the
// program has ended, or, given the screen awaited, once tmux shows that screen
// while the program still waits (the echo and the answer reach tmux on its own
// time). The shell that tmux starts the program in writes the status to a
// file: tmux does not always learn how a pane's program ended, and when an
// interrupt key ends the shell with the program it may never learn it. So the
// shell ignores the interrupt and quit keys, and gives the program their
// default actions back (whatever it inherited itself, a background job ignores
// them); the status of a program ended by a signal is then 128 and the
// signal's number. The screen is final once the pane is dead: its terminal has
// given its last bytes.
async function LinuxScreen(steps, {awaited = null} = {}) {
  const statusFile = path.join(os.tmpdir(), 'kvadrat-screen-' + process.pid + '-' + tmuxServers);
  fs.rmSync(statusFile, {force: true});
  Tmux('new-session', '-d', '-s', 'kvadrat', '-x', '80', '-y', '24',
       `trap '' INT QUIT; env --default-signal=INT,QUIT '${kLinuxProgram}'; ` +
       `echo $? >'${statusFile}'`);
  try {
    Tmux('set-option', '-t', 'kvadrat', 'remain-on-exit', 'on');
    // With the history: a pane whose program has ended may scroll by a line.
    const capture = () => Tmux('capture-pane', '-p', '-S', '-', '-t', 'kvadrat').split('\n');
    await WaitFor('the prompt in tmux', () => capture()[0].startsWith(kPrompt));
    for (const step of steps) {
      const words = kKeys[step] ? kKeys[step].tmux : ['-l', '--', step];
      Tmux('send-keys', '-t', 'kvadrat', ...words);
    }
    const screen = () => {
      const lines = capture().map((line) => line.trimEnd())
                        .filter((line) => !line.startsWith('Pane is dead'));
      while (lines.length && lines[lines.length - 1] === '') lines.pop();
      return lines;
    };
    const seen = () => '; the screen was:\n' + screen().join('\n');
    let status = null;
    if (awaited) {
      const shown = () => JSON.stringify(screen()) === JSON.stringify(awaited);
      await WaitFor('the screen in tmux', shown, seen);
    } else {
      const dead = () =>
        Tmux('display-message', '-p', '-t', 'kvadrat', '#{pane_dead}').trim() === '1';
      const written = () =>
        dead() && fs.existsSync(statusFile) && fs.readFileSync(statusFile, 'utf8').trim();
      status = Number(await WaitFor('the end in tmux', written, seen));
    }
    return {lines: screen(), status};
  } finally {
    Tmux('kill-server');
    fs.rmSync(statusFile, {force: true});
    ++tmuxServers;
  }
}

// --- The page --------------------------------------------------------------
async function OpenPage() {
  const page = await chromium.browser.newPage();
  await page.setViewport({width: 960, height: 760});
  await page.goto(site.url);
  return page;
}

function StatusOf(page) {
  return page.$eval('#status', (element) => element.textContent);
}

async function WaitForScreenLine(page, line) {
  await WaitFor('"' + line + '" on the page', async () => (await ScreenOf(page)).includes(line));
}

// Waits for the end; returns the exit status the page shows.
async function WaitForEnd(page) {
  const text = await WaitFor('the end on the page', async () => {
    const status = await StatusOf(page);
    return status.startsWith('Program skončil') ? status : null;
  });
  return Number(/kódem (\d+)/.exec(text)[1]);
}

// The page's screen after steps, once it stops changing.
async function SettledScreen(page) {
  let last = null;
  for (;;) {
    await Sleep(100);
    const screen = await ScreenOf(page);
    if (JSON.stringify(screen) === JSON.stringify(last)) return screen;
    last = screen;
  }
}

// The eight digits of an escape text's location differ between builds.
function WithoutLocations(lines) {
  return lines.map((line) => line.replace(/ at [0-9A-F]{8}\.$/, ' at XXXXXXXX.'));
}

async function ExpectLinuxScreen(page, steps, status) {
  const linux = await LinuxScreen(steps);
  assert.deepStrictEqual(WithoutLocations(await SettledScreen(page)), WithoutLocations(linux.lines));
  assert.strictEqual(status, linux.status);
}

// --- The tests -------------------------------------------------------------
test('the prompt is on the screen before a key is typed, with the focus in the terminal', async () => {
  const page = await OpenPage();
  await WaitForScreenLine(page, kPrompt);
  assert.deepStrictEqual(await ScreenOf(page), [kPrompt]);
  assert.ok(await page.evaluate(
      () => document.activeElement.classList.contains('xterm-helper-textarea')));
  assert.strictEqual(await StatusOf(page), kRunning);
  await page.close();
});

test('typed coefficients are answered, and the program waits for Enter', async () => {
  const page = await OpenPage();
  await WaitForScreenLine(page, kPrompt);
  const steps = ['1 -3 22', 'Backspace', 'Enter'];
  await TypeOnPage(page, steps);
  await WaitForScreenLine(page, 'x2 =    1.000');
  await Sleep(300);
  assert.strictEqual(await StatusOf(page), kRunning);
  const screen = await SettledScreen(page);
  const waiting = await LinuxScreen(steps, {awaited: screen});
  assert.deepStrictEqual(screen, waiting.lines);
  if (process.env.KVADRAT_SCREENSHOT) {
    await page.screenshot({path: process.env.KVADRAT_SCREENSHOT, fullPage: true});
  }
  await TypeOnPage(page, ['Enter']);
  const status = await WaitForEnd(page);
  assert.strictEqual(status, 0);
  await ExpectLinuxScreen(page, [...steps, 'Enter'], status);
  await page.close();
});

test('Backspace takes a Tab back to where the cursor was', async () => {
  const page = await OpenPage();
  await WaitForScreenLine(page, kPrompt);
  const steps = ['1', 'Tab', 'Tab', 'Backspace', '-3', 'Tab', 'x', 'Backspace', 'Backspace',
                 ' 2', 'Enter'];
  await TypeOnPage(page, steps);
  await WaitForScreenLine(page, 'x2 =    1.000');
  const screen = await SettledScreen(page);
  const waiting = await LinuxScreen(steps, {awaited: screen});
  assert.deepStrictEqual(screen, waiting.lines);
  assert.strictEqual(waiting.lines[0], kPrompt + '1 -3 2');
  await page.close();
});

test('a report line ends the run without the pause', async () => {
  const page = await OpenPage();
  await WaitForScreenLine(page, kPrompt);
  const steps = ['x 1 2', 'Enter'];
  await TypeOnPage(page, steps);
  const status = await WaitForEnd(page);
  assert.ok((await ScreenOf(page)).includes('EInOutError: Invalid numeric input'));
  await ExpectLinuxScreen(page, steps, status);
  await page.close();
});

test('an escaped failure is shown in red, with exit status 1', async () => {
  const page = await OpenPage();
  await WaitForScreenLine(page, kPrompt);
  const steps = ['x 1e400 1', 'Enter'];
  await TypeOnPage(page, steps);
  const status = await WaitForEnd(page);
  assert.strictEqual(status, 1);
  const screen = await SettledScreen(page);
  assert.match(screen[2], /^Exception EInOutError in module kvadrat at [0-9A-F]{8}\.$/);
  assert.strictEqual(screen[3], 'Invalid numeric input.');
  const red = await page.evaluate(() => [...document.querySelectorAll('#terminal .xterm-rows span')]
      .filter((span) => span.classList.contains('xterm-fg-1'))
      .map((span) => span.textContent).join(''));
  assert.match(red.replace(/\u00a0/g, ' '), /^Exception EInOutError in module kvadrat at/);
  await ExpectLinuxScreen(page, steps, status);
  await page.close();
});

test('byte 26 ends the input where it stands', async () => {
  const page = await OpenPage();
  await WaitForScreenLine(page, kPrompt);
  const steps = ['1 2', 'CtrlZ', '3', 'Enter'];
  await TypeOnPage(page, steps);
  const status = await WaitForEnd(page);
  assert.ok((await ScreenOf(page)).includes('x2 =   -2.000'));
  await ExpectLinuxScreen(page, steps, status);
  await page.close();
});

test('Ctrl+D on an empty line ends the input', async () => {
  const page = await OpenPage();
  await WaitForScreenLine(page, kPrompt);
  const steps = ['CtrlD'];
  await TypeOnPage(page, steps);
  const status = await WaitForEnd(page);
  assert.deepStrictEqual(await ScreenOf(page), [kPrompt + 'kazde x']);
  await ExpectLinuxScreen(page, steps, status);
  await page.close();
});

test('Ctrl+C interrupts the program, as a terminal\'s interrupt key does', async () => {
  const page = await OpenPage();
  await WaitForScreenLine(page, kPrompt);
  const steps = ['1 2', 'CtrlC'];
  await TypeOnPage(page, steps);
  const status = await WaitForEnd(page);
  assert.strictEqual(status, 130);
  assert.match(await StatusOf(page), /přerušen klávesami Ctrl\+C/);
  await ExpectLinuxScreen(page, steps, status);
  await page.close();
});

test('the program runs again, on a clean terminal', async () => {
  const page = await OpenPage();
  await WaitForScreenLine(page, kPrompt);
  await TypeOnPage(page, ['0 0 5', 'Enter', 'Enter']);
  assert.strictEqual(await WaitForEnd(page), 0);
  await page.click('#again');
  await WaitForScreenLine(page, kPrompt);
  assert.strictEqual(await StatusOf(page), kRunning);
  const steps = ['0 2 -3', 'Enter', 'Enter'];
  await TypeOnPage(page, steps);
  const status = await WaitForEnd(page);
  await ExpectLinuxScreen(page, steps, status);
  await page.close();
});
