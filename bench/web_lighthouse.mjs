// Lighthouse on the page, for `make bench-web`:
//   node bench/web_lighthouse.mjs build-web/site
// The site served on 127.0.0.1 as `make serve-web` serves it, audited in the
// machine's Chromium as a desktop and as a phone (Lighthouse's own settings
// for each, its simulated throttling included), one line each with the four
// scores. Goals: 100 for Accessibility, Best Practices and SEO, at least 95
// for Performance on the phone. These are figures, not tests: a busy machine
// moves the Performance score. Prints the CPU first.
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import {createRequire} from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
const {startBrowser, serveFolder} = require('../tests/web/browser.js');
const {cpuName} = require('./cpu.js');

const CATEGORIES = [
  ['performance', 'Performance'],
  ['accessibility', 'Accessibility'],
  ['best-practices', 'Best Practices'],
  ['seo', 'SEO'],
];
const GOALS = {
  performance: 95,
  accessibility: 100,
  'best-practices': 100,
  seo: 100
};

// The four scores of one audit of url, through the browser's debugging port.
async function scores(url, port, config) {
  const flags = {port, output: 'json', logLevel: 'error'};
  const {lhr} = await lighthouse(url, flags, config);
  return Object.fromEntries(
      CATEGORIES.map(([id]) => [id, Math.round(lhr.categories[id].score * 100)]));
}

function line(device, figures, goalCategories) {
  const parts = CATEGORIES.map(([id, name]) => name + ' ' + figures[id]);
  const missed = goalCategories.filter((id) => figures[id] < GOALS[id]);
  const verdict = missed.length ? 'misses ' + missed.join(', ') : 'holds';
  return `Lighthouse, ${device}: ${parts.join(', ')} (goals: ` +
      goalCategories.map((id) => GOALS[id]).join(', ') + `): ${verdict}`;
}

async function main() {
  const site = path.resolve(process.argv[2] || 'build-web/site');
  console.log('Lighthouse on ' + cpuName());
  const chromium = await startBrowser('chromium');
  const served = await serveFolder(site);
  try {
    const port = Number(new URL(chromium.puppeteer.wsEndpoint()).port);
    const desktop = await scores(served.url, port, desktopConfig);
    console.log(line('desktop', desktop, ['accessibility', 'best-practices', 'seo']));
    const phone = await scores(served.url, port, undefined);
    console.log(line('mobile', phone, ['performance', 'accessibility', 'best-practices', 'seo']));
  } finally {
    await chromium.close();
    served.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
