// The escape text's location on the page, in a browser engine
// (KVADRAT_ENGINE: chromium, firefox or webkit; browser.js): the same eight
// digits as the web build's script shows under Node.js for the same input,
// since a location is where the code of a function begins in the module,
// which every engine's stack trace gives. Needs the web build
// (build-web/site/, build-web/kvadrat.js) and the engine; `make test-web`
// makes and runs it in each engine.
'use strict';

const assert = require('node:assert');
const {spawnSync} = require('node:child_process');
const path = require('node:path');
const {test, before, after} = require('node:test');
const {PROMPT, startBrowser, serveFolder, openPage, typeOnPage, expectScreen} =
    require('./browser.js');

const ROOT = path.resolve(__dirname, '../..');
const BUILD = path.resolve(ROOT, process.env.KVADRAT_WEB_BUILD || 'build-web');

// A line whose invalid number escapes after the overflow's report line.
const LINE = 'x 1e400 1';

// The screen that the script's output under Node.js for line gives on a
// terminal: the prompt and the line typed after it, which Enter ends, then
// the rest of standard output, then standard error (written after the last
// report line).
function scriptScreen(line) {
  const run = spawnSync(
      'node', [path.join(BUILD, 'kvadrat.js')], {input: line + '\r\n', encoding: 'latin1'});
  const lines = (text) => text.split('\r\n').filter((row) => row !== '');
  assert.ok(run.stdout.startsWith(PROMPT), run.stdout);
  return [PROMPT + line, ...lines(run.stdout.slice(PROMPT.length)), ...lines(run.stderr)];
}

let browser;
let site;

before(async () => {
  browser = await startBrowser();
  site = await serveFolder(path.join(BUILD, 'site'));
});

after(async () => {
  try {
    await browser.close();
  } finally {
    site.stop();
  }
});

test('the escape text is the script\'s, location and all', async () => {
  const expected = scriptScreen(LINE);
  assert.match(expected.join('\n'), / at [0-9A-F]{8}\.\n/, 'no escape text under Node.js');
  const page = await openPage(browser, site.url);
  await typeOnPage(page, [LINE, 'Enter']);
  await expectScreen(page, expected);
  await page.close();
});
