// The web build's two goals and its sizes, for `make bench-web`:
//   node bench/web_start.js build-web [ENGINE...]
// 1. The page from its start to the prompt on the screen, in each browser
//    engine (Chromium, Firefox, WebKit; tests/web/browser.js): kvadrat's page
//    (build-web/site/) against the same page running the C baseline
//    (build-web/baseline-site/, bench/baseline/web_baseline.c), each from a
//    server of its own, in the same engine. Goal: at most 1.2 times the
//    baseline's time in each.
// 2. A whole run under Node.js, `node kvadrat.js` with `1 -3 2` and the
//    pause line, against `node baseline/kvadrat.js`. Goal: at most 1.2 times.
// The two sides take turns, and the fastest run of each counts, so that both
// meet the same load on a busy machine. Then the sizes of the module and the
// script, compressed with gzip -9. Prints the CPU first, one line per goal
// and engine. Engines named after the build are the only ones measured.
'use strict';

const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const {PROMPT, startBrowser, serveFolder, eventually} = require('../tests/web/browser.js');
const {cpuName} = require('./cpu.js');

const GOAL = 1.2;
const ENGINES = ['chromium', 'firefox', 'webkit'];
const PAGE_ROUNDS = 15;
const RUN_ROUNDS = 25;

function verdict(ratio) { return ratio <= GOAL ? 'holds' : 'FAILS'; }

// The page's clock is read by the page itself, in every engine alike: a copy
// of the site whose page starts with a script that notes the time of the
// prompt's first appearance in the terminal's rows (window.promptAt, in ms
// from the navigation's start).
function observedCopy(folder) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'kvadrat-bench-'));
  fs.cpSync(folder, copy, {recursive: true});
  const page = path.join(copy, 'index.html');
  const observer = `<script>
new MutationObserver((changes, observer) => {
  const rows = document.querySelector('#terminal .xterm-rows');
  if (rows && rows.textContent.includes(${JSON.stringify(PROMPT)})) {
    window.promptAt = performance.now();
    observer.disconnect();
  }
}).observe(document, {childList: true, subtree: true, characterData: true});
</script>`;
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<head>', '<head>\n' + observer));
  return copy;
}

async function promptTime(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  const time = await eventually(
      'the prompt', () => page.evaluate(() => window.promptAt),
      (value) => typeof value === 'number');
  await page.close();
  return time;
}

// The fastest start to the prompt of each page in one engine.
async function pageTimes(engine, sites) {
  const browser = await startBrowser(engine);
  const times = {kvadrat: Infinity, baseline: Infinity};
  try {
    // The first start of each warms the browser.
    for (const side of Object.keys(times)) await promptTime(browser, sites[side].url);
    for (let round = 0; round < PAGE_ROUNDS; ++round) {
      for (const side of Object.keys(times)) {
        times[side] = Math.min(times[side], await promptTime(browser, sites[side].url));
      }
    }
  } finally {
    await browser.close();
  }
  return times;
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

  const copies = {
    kvadrat: observedCopy(path.join(build, 'site')),
    baseline: observedCopy(path.join(build, 'baseline-site')),
  };
  const sites = {
    kvadrat: await serveFolder(copies.kvadrat),
    baseline: await serveFolder(copies.baseline),
  };
  try {
    const engines = process.argv.length > 3 ? process.argv.slice(3) : ENGINES;
    for (const engine of engines) {
      const page = await pageTimes(engine, sites);
      const pageRatio = page.kvadrat / page.baseline;
      console.log(
          `Page start to prompt (${engine}): kvadrat ${page.kvadrat.toFixed(1)} ms, ` +
          `C baseline ${page.baseline.toFixed(1)} ms, ratio ${pageRatio.toFixed(2)} ` +
          `(target: at most ${GOAL}): ${verdict(pageRatio)}`);
    }
  } finally {
    for (const side of Object.keys(sites)) {
      sites[side].stop();
      fs.rmSync(copies[side], {recursive: true, force: true});
    }
  }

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
