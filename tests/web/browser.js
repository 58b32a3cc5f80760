// What the browser tests and the page's benchmark share: headless Chromium
// (Debian's chromium, driven through the DevTools protocol by puppeteer-core),
// the web build's site served on 127.0.0.1, the page's keys, its terminal's
// screen as text and its status line.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const {serve} = require('../../web/serve.js');

const CHROMIUM = process.env.KVADRAT_CHROMIUM || '/usr/bin/chromium';
const PROMPT = 'Zadejte a,b,c:';
const RUNNING = 'Program běží.';
const LIMIT = 10000;  // ms for anything to appear

// Chromium as root needs --no-sandbox; the rest keeps it from reaching out to
// a network that is not there, and a profile of its own keeps runs apart.
async function startBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kvadrat-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'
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

// Waits until check gives a value; seen, if given, tells what there was
// instead when the wait is in vain.
async function waitFor(what, check, seen = () => '') {
  const until = Date.now() + LIMIT;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > until) throw new Error('waited in vain for ' + what + (await seen()));
    await sleep(20);
  }
}

// --- The page's keys ---------------------------------------------------------
// A step is text to type, {paste: text} to paste with Ctrl+V, or one of the
// keys below (with what tmux sends for it, for the Linux screen).
const KEYS = {
  Enter: {page: ['Enter'], tmux: ['Enter']},
  Backspace: {page: ['Backspace'], tmux: ['BSpace']},
  // A Linux terminal stops the program at Ctrl+Z; Ctrl+V before it passes
  // byte 26 on, shown as ^Z as the page shows it.
  CtrlZ: {page: ['Control+z'], tmux: ['C-v', 'C-z']},
  CtrlD: {page: ['Control+d'], tmux: ['C-d']},
  CtrlC: {page: ['Control+c'], tmux: ['C-c']},
  CtrlU: {page: ['Control+u'], tmux: ['C-u']},
  CtrlW: {page: ['Control+w'], tmux: ['C-w']},
  Tab: {page: ['Tab'], tmux: ['Tab']},
};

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
    } else if (KEYS[step]) {
      for (const chord of KEYS[step].page) await press(page, chord);
    } else {
      await page.keyboard.type(step);
    }
  }
}

// --- The page ----------------------------------------------------------------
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

async function waitForScreenLine(page, line) {
  await waitFor(
      '"' + line + '" on the page', async () => (await screenOf(page)).includes(line),
      async () => '; the screen was:\n' + (await screenOf(page)).join('\n'));
}

// Waits for the end; returns the exit status the page shows.
async function waitForEnd(page) {
  const text = await waitFor('the end on the page', async () => {
    const status = await statusOf(page);
    return status.startsWith('Program skončil') ? status : null;
  });
  return Number(/kódem (\d+)/.exec(text)[1]);
}

// The page's screen, once it stops changing.
async function settledScreen(page) {
  let last = null;
  for (;;) {
    await sleep(100);
    const screen = await screenOf(page);
    if (JSON.stringify(screen) === JSON.stringify(last)) return screen;
    last = screen;
  }
}

module.exports = {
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
};
