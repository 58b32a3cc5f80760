// What the browser tests and the page's benchmark share: headless Chromium
// (Debian's chromium, driven through the DevTools protocol by puppeteer-core),
// the web build's site served on 127.0.0.1, the page's keys, and its
// terminal's screen, size and status line, each read again until it is as
// expected (eventually).
'use strict';

const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {inspect, isDeepStrictEqual} = require('node:util');
const puppeteer = require('puppeteer-core');
const {serve} = require('../../web/serve.js');
const {PROMPT, KEYS} = require('./typed_cases.js');

const CHROMIUM = process.env.KVADRAT_CHROMIUM || '/usr/bin/chromium';
const RUNNING = 'Program běží.';
const LIMIT = 10000;  // ms for anything awaited to appear

// Chromium as root needs --no-sandbox; the rest keeps it from reaching out to
// a network that is not there, and a profile of its own keeps runs apart. Its
// languages are Czech's alone, so that the page is Czech, as the tests read it.
async function startBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kvadrat-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--accept-lang=cs'
    ],
  });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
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
async function press(page, chord) {
  const keys = chord.split('+');
  for (const key of keys) await page.keyboard.down(key);
  for (const key of keys.reverse()) await page.keyboard.up(key);
}

// Pastes text as a user does: into the clipboard, then Ctrl+V. The page's
// origin must be allowed the clipboard (allowClipboard).
async function paste(page, text) {
  await page.evaluate((value) => navigator.clipboard.writeText(value), text);
  await press(page, 'Control+v');
}

function allowClipboard(browser, url) {
  return browser.defaultBrowserContext().overridePermissions(
      new URL(url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
}

async function typeOnPage(page, steps) {
  for (const step of steps) {
    if (step.paste !== undefined) {
      await paste(page, step.paste);
    } else if (step.until !== undefined) {
      await waitForScreenLine(page, step.until);
    } else if (KEYS[step]) {
      for (const chord of KEYS[step].page) await press(page, chord);
    } else {
      await page.keyboard.type(step);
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
  const page = await browser.newPage();
  await page.setViewport(viewport);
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

function statusOf(page) { return page.$eval('#status', (element) => element.textContent); }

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

module.exports = {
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
