// What the browser tests and the page's benchmark share: headless Chromium
// (Debian's chromium, driven through the DevTools protocol by puppeteer-core),
// the web build's site served on 127.0.0.1, and the terminal's screen as
// text.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const {serve} = require('../../web/serve.js');

const CHROMIUM = process.env.KVADRAT_CHROMIUM || '/usr/bin/chromium';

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

// Serves folder on a free port; resolves to its address and the server.
async function serveFolder(folder) {
  const server = await serve(folder, 0);
  return {server, url: 'http://127.0.0.1:' + server.address().port + '/'};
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

module.exports = {
  startBrowser,
  serveFolder,
  screenOf
};
