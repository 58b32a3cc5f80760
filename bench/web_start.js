// The web build's two goals and its sizes, for `make bench-web`:
//   node bench/web_start.js build-web
// 1. The page from its start to the prompt on the screen, in headless
//    Chromium: kvadrat's page against the same page running the C baseline
//    (build-web/baseline/, bench/baseline/web_baseline.c). Goal: at most 1.2
//    times the baseline's time.
// 2. A whole run under Node.js, `node kvadrat.js` with `1 -3 2` and the
//    pause line, against `node baseline/kvadrat.js`. Goal: at most 1.2 times.
// The two sides take turns, and the fastest run of each counts, so that both
// meet the same load on a busy machine. Then the sizes of the module and the
// script, compressed with gzip -9. Prints the CPU first, one line per goal.
'use strict';

const {spawnSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {StartBrowser, ServeFolder} = require('../tests/web/browser.js');

const kGoal = 1.2;
const kPageRounds = 15;
const kRunRounds = 25;
const kPrompt = 'Zadejte a,b,c:';

function Cpu() {
  const info = fs.readFileSync('/proc/cpuinfo', 'utf8');
  const match = /^model name\s*:\s*(.*)$/m.exec(info);
  return match ? match[1] : 'unknown';
}

function Verdict(ratio) {
  return ratio <= kGoal ? 'holds' : 'FAILS';
}

// Milliseconds from navigation to the prompt's first appearance in the
// terminal's rows, as the page's own clock measures it.
async function PromptTime(browser, url) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument((prompt) => {
    new MutationObserver((changes, observer) => {
      const rows = document.querySelector('#terminal .xterm-rows');
      if (rows && rows.textContent.includes(prompt)) {
        window.promptAt = performance.now();
        observer.disconnect();
      }
    }).observe(document, {childList: true, subtree: true, characterData: true});
  }, kPrompt);
  await page.goto(url);
  await page.waitForFunction(() => window.promptAt !== undefined, {timeout: 20000});
  const time = await page.evaluate(() => window.promptAt);
  await page.close();
  return time;
}

function RunTime(script) {
  const start = process.hrtime.bigint();
  const run = spawnSync(process.execPath, [script], {input: '1 -3 2\n\n'});
  const time = Number(process.hrtime.bigint() - start) / 1e6;
  if (run.status !== 0) throw new Error(script + ' ended with ' + run.status);
  return time;
}

function Gzipped(file) {
  return zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
}

function KiB(bytes) {
  return (bytes / 1024).toFixed(1) + ' KiB';
}

async function Main() {
  const build = path.resolve(process.argv[2] || 'build-web');
  console.log('Web build benchmarks on ' + Cpu());

  const chromium = await StartBrowser();
  const site = await ServeFolder(build);
  const page = {kvadrat: Infinity, baseline: Infinity};
  try {
    await PromptTime(chromium.browser, site.url);  // the first start warms the browser
    for (let round = 0; round < kPageRounds; ++round) {
      page.kvadrat = Math.min(page.kvadrat, await PromptTime(chromium.browser, site.url));
      page.baseline = Math.min(page.baseline, await PromptTime(chromium.browser, site.url + 'baseline/'));
    }
  } finally {
    await chromium.close();
    site.server.close();
  }
  const pageRatio = page.kvadrat / page.baseline;
  console.log(`Page start to prompt (headless Chromium): kvadrat ${page.kvadrat.toFixed(1)} ms, ` +
              `C baseline ${page.baseline.toFixed(1)} ms, ratio ${pageRatio.toFixed(2)} ` +
              `(target: at most ${kGoal}): ${Verdict(pageRatio)}`);

  const run = {kvadrat: Infinity, baseline: Infinity};
  for (let round = 0; round < kRunRounds; ++round) {
    run.kvadrat = Math.min(run.kvadrat, RunTime(path.join(build, 'kvadrat.js')));
    run.baseline = Math.min(run.baseline, RunTime(path.join(build, 'baseline', 'kvadrat.js')));
  }
  const runRatio = run.kvadrat / run.baseline;
  console.log(`Whole run under Node.js: kvadrat ${run.kvadrat.toFixed(1)} ms, ` +
              `C baseline ${run.baseline.toFixed(1)} ms, ratio ${runRatio.toFixed(2)} ` +
              `(target: at most ${kGoal}): ${Verdict(runRatio)}`);

  console.log(`Sizes with gzip -9: kvadrat.wasm ${KiB(Gzipped(path.join(build, 'kvadrat.wasm')))}, ` +
              `kvadrat.js ${KiB(Gzipped(path.join(build, 'kvadrat.js')))} ` +
              `(baseline: ${KiB(Gzipped(path.join(build, 'baseline', 'kvadrat.wasm')))} and ` +
              `${KiB(Gzipped(path.join(build, 'baseline', 'kvadrat.js')))})`);
}

Main().catch((error) => {
  console.error(error);
  process.exit(1);
});
