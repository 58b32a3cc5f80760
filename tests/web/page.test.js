// The page in headless Chromium, against a Linux terminal: the program starts
// with the page, its terminal is its console, and each screen is the one a
// Linux terminal shows for the same keys (the host build's kvadrat in tmux,
// 80 × 24 like the page's terminal at this size). Needs the web build
// (build-web/site/), the host build (build/kvadrat), Chromium and tmux;
// `make test-web` makes and runs it. KVADRAT_SCREENSHOT names a file for a
// picture of the page after a solved equation.
'use strict';

const assert = require('node:assert');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {test, before, after} = require('node:test');
const {
  PROMPT,
  RUNNING,
  KEYS,
  startBrowser,
  serveFolder,
  sleep,
  waitFor,
  allowClipboard,
  typeOnPage,
  openPage,
  screenOf,
  statusOf,
  waitForScreenLine,
  waitForEnd,
  settledScreen,
} = require('./browser.js');

const ROOT = path.resolve(__dirname, '../..');
const SITE = path.resolve(ROOT, process.env.KVADRAT_WEB_BUILD || 'build-web', 'site');
const LINUX_PROGRAM = path.resolve(ROOT, process.env.KVADRAT_LINUX_PROGRAM || 'build/kvadrat');

let chromium;
let site;

before(async () => {
  chromium = await startBrowser();
  site = await serveFolder(SITE);
  await allowClipboard(chromium.browser, site.url);
});

after(async () => {
  await chromium.close();
  site.stop();
});

// Each screen is made by a tmux server of its own.
let tmuxServers = 0;

function tmux(...words) {
  const server = 'kvadrat-test-' + process.pid + '-' + tmuxServers;
  return execFileSync('tmux', ['-L', server, '-f', '/dev/null', ...words], {encoding: 'utf8'});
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
async function linuxScreen(steps, {awaited = null} = {}) {
  const statusFile = path.join(os.tmpdir(), 'kvadrat-screen-' + process.pid + '-' + tmuxServers);
  fs.rmSync(statusFile, {force: true});
  tmux(
      'new-session', '-d', '-s', 'kvadrat', '-x', '80', '-y', '24',
      `trap '' INT QUIT; env --default-signal=INT,QUIT '${LINUX_PROGRAM}'; ` +
          `echo $? >'${statusFile}'`);
  try {
    tmux('set-option', '-t', 'kvadrat', 'remain-on-exit', 'on');
    // With the history: a pane whose program has ended may scroll by a line.
    const capture = () => tmux('capture-pane', '-p', '-S', '-', '-t', 'kvadrat').split('\n');
    await waitFor('the prompt in tmux', () => capture()[0].startsWith(PROMPT));
    for (const step of steps) {
      const text = step.paste !== undefined ? step.paste : step;
      const words = KEYS[step] ? KEYS[step].tmux : ['-l', '--', text];
      tmux('send-keys', '-t', 'kvadrat', ...words);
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
      await waitFor('the screen in tmux', shown, seen);
    } else {
      const dead = () =>
          tmux('display-message', '-p', '-t', 'kvadrat', '#{pane_dead}').trim() === '1';
      const written = () =>
          dead() && fs.existsSync(statusFile) && fs.readFileSync(statusFile, 'utf8').trim();
      status = Number(await waitFor('the end in tmux', written, seen));
    }
    return {lines: screen(), status};
  } finally {
    tmux('kill-server');
    fs.rmSync(statusFile, {force: true});
    ++tmuxServers;
  }
}

// The eight digits of an escape text's location differ between builds.
function withoutLocations(lines) {
  return lines.map((line) => line.replace(/ at [0-9A-F]{8}\.$/, ' at XXXXXXXX.'));
}

// --- The keys and the screens they give, here and on Linux ------------------
const ANSWER = ['x1 =    2.000', 'x2 =    1.000'];
const twos = (count) => '2'.repeat(count);

// Each case: the steps, the screen at the end (the escape text's location as
// XXXXXXXX) and the exit status; the Linux build's screen in tmux is the
// same, but for the rows named in linuxDiffers, with the reason.
const CASES = [
  {
    name: 'coefficients, Backspace, the answer and the pause',
    steps: ['1 -3 22', 'Backspace', 'Enter', 'Enter'],
    screen: [PROMPT + '1 -3 2', ...ANSWER],
    status: 0,
  },
  {
    name: 'Backspace takes a Tab back to where the cursor was',
    steps: [
      '1', 'Tab', 'Tab', 'Backspace', '-3', 'Tab', 'x', 'Backspace', 'Backspace', ' 2', 'Enter',
      'Enter'
    ],
    screen: [PROMPT + '1 -3 2', ...ANSWER],
    status: 0,
  },
  {
    name: 'a report line ends the run without the pause',
    steps: ['x 1 2', 'Enter'],
    screen: [PROMPT + 'x 1 2', 'EInOutError: Invalid numeric input'],
    status: 0,
  },
  {
    name: 'an escaped failure, with exit status 1',
    steps: ['x 1e400 1', 'Enter'],
    screen: [
      PROMPT + 'x 1e400 1', 'EOverflow: Floating point overflow',
      'Exception EInOutError in module kvadrat at XXXXXXXX.', 'Invalid numeric input.'
    ],
    status: 1,
  },
  {
    name: 'byte 26 ends the input where it stands',
    steps: ['1 2', 'CtrlZ', '3', 'Enter'],
    screen: [PROMPT + '1 2^Z3', 'x1 =    0.000', 'x2 =   -2.000'],
    status: 0,
  },
  {
    name: 'Ctrl+D on an empty line ends the input',
    steps: ['CtrlD'],
    screen: [PROMPT + 'kazde x'],
    status: 0,
  },
  {
    name: 'Ctrl+C interrupts the program',
    steps: ['1 2', 'CtrlC'],
    screen: [PROMPT + '1 2^C'],
    status: 130,
  },
  {
    name: 'Ctrl+U erases the line',
    steps: ['9 9\t9', 'CtrlU', '1 -3 2', 'Enter', 'Enter'],
    screen: [PROMPT + '1 -3 2', ...ANSWER],
    status: 0,
  },
  {
    name: 'Ctrl+W erases the last word',
    steps: ['1 -3 2 77', 'CtrlW', 'CtrlW', '5', 'Enter', 'Enter'],
    screen: [PROMPT + '1 -3 5', 'x1 =    1.500 + i   1.658', 'x2 =    1.500 - i   1.658'],
    status: 0,
  },
  {
    name: 'Backspace goes back across the wrap',
    steps: [twos(100), ...Array(40).fill('Backspace'), ' 0 -8', 'Enter', 'Enter'],
    screen: [PROMPT + twos(60) + ' 0 -8', 'x1 =    0.000', 'x2 =   -0.000'],
    status: 0,
  },
  {
    name: 'pasted C1 controls are shown as nothing and take no effect',
    steps: ['1 -3 2 ', {paste: '\u009b2J\u009b31mred \u009dnote'}, 'Enter', 'Enter'],
    screen: [PROMPT + '1 -3 2 2J31mred note', ...ANSWER],
    status: 0,
  },
  {
    name: 'Backspace takes back a pasted character beyond the BMP',
    steps: ['1 ', {paste: '\u{1d465}'}, 'Backspace', '-3 2', 'Enter', 'Enter'],
    screen: [PROMPT + '1 -3 2', ...ANSWER],
    status: 0,
  },
  {
    name: 'Backspace takes back a pasted wide character',
    steps: ['1 ', {paste: '\u{1f600}'}, 'Backspace', '-3 2', 'Enter', 'Enter'],
    screen: [PROMPT + '1 -3 2', ...ANSWER],
    status: 0,
    // A Linux terminal takes back one column of the two: its line discipline
    // knows no widths.
    linuxDiffers: [0],
  },
];

for (const {name, steps, screen, status, linuxDiffers = []} of CASES) {
  test(name, async () => {
    const page = await openPage(chromium.browser, site.url);
    await typeOnPage(page, steps);
    const pageStatus = await waitForEnd(page);
    const pageScreen = withoutLocations(await settledScreen(page));
    assert.deepStrictEqual(pageScreen, screen);
    assert.strictEqual(pageStatus, status);
    await page.close();
    const linux = await linuxScreen(steps);
    const same = (lines) => lines.filter((line, row) => !linuxDiffers.includes(row));
    assert.deepStrictEqual(same(withoutLocations(linux.lines)), same(screen));
    assert.strictEqual(linux.status, status);
  });
}

// --- What the table does not show --------------------------------------------
test(
    'the prompt is on the screen before a key is typed, with the focus in the terminal',
    async () => {
      const page = await openPage(chromium.browser, site.url);
      assert.deepStrictEqual(await screenOf(page), [PROMPT]);
      assert.ok(await page.evaluate(
          () => document.activeElement.classList.contains('xterm-helper-textarea')));
      assert.strictEqual(await statusOf(page), RUNNING);
      assert.deepStrictEqual(
          await page.evaluate(() => document.querySelectorAll('.xterm-rows > div').length), 24);
      await page.close();
    });

test('after the answer the program waits for Enter, as on Linux', async () => {
  const page = await openPage(chromium.browser, site.url);
  const steps = ['1 -3 2', 'Enter'];
  await typeOnPage(page, steps);
  await waitForScreenLine(page, ANSWER[1]);
  await sleep(300);
  assert.strictEqual(await statusOf(page), RUNNING);
  const screen = await settledScreen(page);
  const waiting = await linuxScreen(steps, {awaited: screen});
  assert.deepStrictEqual(screen, waiting.lines);
  if (process.env.KVADRAT_SCREENSHOT) {
    await page.screenshot({path: process.env.KVADRAT_SCREENSHOT, fullPage: true});
  }
  await page.close();
});

test('standard error is red, at a contrast of 4.5:1 or more on the black', async () => {
  const page = await openPage(chromium.browser, site.url);
  await typeOnPage(page, ['x 1e400 1', 'Enter']);
  await waitForEnd(page);
  const red = await page.evaluate(() => {
    const spans = [...document.querySelectorAll('#terminal .xterm-rows span.xterm-fg-1')];
    return {
      text: spans.map((span) => span.textContent).join(''),
      color: spans.length ? getComputedStyle(spans[0]).color : ''
    };
  });
  assert.match(red.text.replace(/\u00a0/g, ' '), /^Exception EInOutError in module kvadrat at/);
  const [r, g, b] = red.color.match(/\d+/g).map(Number);
  const linear = (c) => (c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  const luminance = 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  assert.ok((luminance + 0.05) / 0.05 >= 4.5, red.color);
  await page.close();
});

test('Ctrl+C copies the selected text and the program runs on; Ctrl+V pastes it', async () => {
  const page = await openPage(chromium.browser, site.url);
  const row = await page.$eval('#terminal .xterm-rows > div', (element) => {
    const box = element.getBoundingClientRect();
    return {x: box.x, y: box.y + box.height / 2};
  });
  await page.mouse.click(row.x + 20, row.y, {clickCount: 2});  // selects "Zadejte"
  await page.keyboard.down('Control');
  await page.keyboard.press('c', {commands: ['Copy']});
  await page.keyboard.up('Control');
  assert.strictEqual(await page.evaluate(() => navigator.clipboard.readText()), 'Zadejte');
  assert.strictEqual(await statusOf(page), RUNNING);
  await page.evaluate(() => navigator.clipboard.writeText('1 -3 2'));
  await typeOnPage(page, [{paste: '1 -3 2'}, 'Enter']);
  await waitForScreenLine(page, ANSWER[1]);
  await page.close();
});

test('the program runs again, on a clean terminal', async () => {
  const page = await openPage(chromium.browser, site.url);
  await typeOnPage(page, ['0 0 5', 'Enter', 'Enter']);
  assert.strictEqual(await waitForEnd(page), 0);
  await page.click('#again');
  await waitForScreenLine(page, PROMPT);
  assert.strictEqual(await statusOf(page), RUNNING);
  const steps = ['0 2 -3', 'Enter', 'Enter'];
  await typeOnPage(page, steps);
  const status = await waitForEnd(page);
  assert.deepStrictEqual(await settledScreen(page), [PROMPT + '0 2 -3', '   1.500']);
  assert.strictEqual(status, 0);
  await page.close();
});
