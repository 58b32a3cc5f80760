// The web build's two goals and its sizes, for `make bench-web`:
//   node bench/web_start.js build-web
// 1. The page from its start to the prompt on the screen, in headless
//    Chromium: kvadrat's page (build-web/site/) against the same page running
//    the C baseline (build-web/baseline-site/, bench/baseline/web_baseline.c),
//    each from a server of its own. Goal: at most 1.2 times the baseline's
//    time.
// 2. A whole run under Node.js, `node kvadrat.js` with `1 -3 2` and the
//    pause line, against `node baseline/kvadrat.js`. Goal: at most 1.2 times.
// The two sides take turns, and the fastest run of each counts, so that both
// meet the same load on a busy machine. Then the sizes of the module and the
// script, compressed with gzip -9. Prints the CPU first, one line per goal.
'use strict';

const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {PROMPT, startBrowser, serveFolder} = require('../tests/web/browser.js');
const {cpuName} = require('./cpu.js');

const GOAL = 1.2;
const PAGE_ROUNDS = 15;
const RUN_ROUNDS = 25;

function verdict(ratio) { return ratio <= GOAL ? 'holds' : 'FAILS'; }

// Milliseconds from navigation to the prompt's first appearance in the
// terminal's rows, as the page's own clock measures it.
async function promptTime(browser, url) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument((prompt) => {
    new MutationObserver((changes, observer) => {
      const rows = document.querySelector('#terminal .xterm-rows');
      if (rows && rows.textContent.includes(prompt)) {
        window.promptAt = performance.now();
        observer.disconnect();
      }
    }).observe(document, {childList: true, subtree: true, characterData: true});
  }, PROMPT);
  await page.goto(url);
  await page.waitForFunction(() => window.promptAt !== undefined, {timeout: 20000});
  const time = await page.evaluate(() => window.promptAt);
  await page.close();
  return time;
}

function runTime(script) {
  const start = process.hrtime.bigint();
  const run = spawnSync(process.execPath, [script], {input: '1 -3 2\n\n'});
  const time = Number(process.hrtime.bigint() - start) / 1e6;
  if (run.status !== 0) throw new Error(script + ' ended with ' + run.status);
  return time;
}

function gzipped(file) { return zlib.gzipSync(fs.readFileSync(file), {level: 9}).length; }

function kibibytes(bytes) { return (bytes / 1024).toFixed(1) + ' KiB'; }

async function main() {
  const build = path.resolve(process.argv[2] || 'build-web');
  console.log('Web build benchmarks on ' + cpuName());

  const chromium = await startBrowser();
  const site = await serveFolder(path.join(build, 'site'));
  const baselineSite = await serveFolder(path.join(build, 'baseline-site'));
  const page = {kvadrat: Infinity, baseline: Infinity};
  try {
    // The first start of each warms the browser.
    await promptTime(chromium.browser, site.url);
    await promptTime(chromium.browser, baselineSite.url);
    for (let round = 0; round < PAGE_ROUNDS; ++round) {
      page.kvadrat = Math.min(page.kvadrat, await promptTime(chromium.browser, site.url));
      page.baseline = Math.min(page.baseline, await promptTime(chromium.browser, baselineSite.url));
    }
  } finally {
    await chromium.close();
    site.stop();
    baselineSite.stop();
  }
  const pageRatio = page.kvadrat / page.baseline;
  console.log(
      `Page start to prompt (headless Chromium): kvadrat ${page.kvadrat.toFixed(1)} ms, ` +
      `C baseline ${page.baseline.toFixed(1)} ms, ratio ${pageRatio.toFixed(2)} ` +
      `(target: at most ${GOAL}): ${verdict(pageRatio)}`);

  const run = {kvadrat: Infinity, baseline: Infinity};
  for (let round = 0; round < RUN_ROUNDS; ++round) {
    run.kvadrat = Math.min(run.kvadrat, runTime(path.join(build, 'kvadrat.js')));
    run.baseline = Math.min(run.baseline, runTime(path.join(build, 'baseline', 'kvadrat.js')));
  }
  const runRatio = run.kvadrat / run.baseline;
  console.log(
      `Whole run under Node.js: kvadrat ${run.kvadrat.toFixed(1)} ms, ` +
      `C baseline ${run.baseline.toFixed(1)} ms, ratio ${runRatio.toFixed(2)} ` +
      `(target: at most ${GOAL}): ${verdict(runRatio)}`);

  console.log(
      `Sizes with gzip -9: kvadrat.wasm ${kibibytes(gzipped(path.join(build, 'kvadrat.wasm')))}, ` +
      `kvadrat.js ${kibibytes(gzipped(path.join(build, 'kvadrat.js')))} ` +
      `(baseline: ${kibibytes(gzipped(path.join(build, 'baseline', 'kvadrat.wasm')))} and ` +
      `${kibibytes(gzipped(path.join(build, 'baseline', 'kvadrat.js')))})`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
