// The page in headless Chromium for everyone: what a screen reader reads (the
// accessibility tree), axe-core's checks, the keyboard alone, a phone, a
// window that changes its size, the page without its server (the service
// worker), the back button, and the page opened as a file. Needs the web build
// (build-web/site/) and Chromium; `make test-web` makes and runs it.
'use strict';

const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const {test, before, after} = require('node:test');
const {
  PROMPT,
  RUNNING,
  startBrowser,
  serveFolder,
  sleep,
  waitFor,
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
const AXE = require.resolve('axe-core/axe.min.js');
const PHONE = {
  width: 390,
  height: 844,
  isMobile: true,
  hasTouch: true,
  deviceScaleFactor: 3
};

let chromium;
let site;

before(async () => {
  chromium = await startBrowser();
  site = await serveFolder(SITE);
});

after(async () => {
  await chromium.close();
  site.stop();
});

// Every node of the accessibility tree with a name: [role, name], the
// names' blanks collapsed.
async function accessibleNames(page) {
  const session = await page.createCDPSession();
  const {nodes} = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  return nodes.filter((node) => !node.ignored && node.name && node.name.value)
      .map((node) => [node.role.value, node.name.value.replace(/\s+/g, ' ')]);
}

function focused(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    return element.id || element.className || element.tagName;
  });
}

test(
    'a screen reader finds the prompt, the typed line, the answer and standard error, in Czech',
    async () => {
      const page = await openPage(chromium.browser, site.url);
      await waitFor(
          'the prompt in the transcript',
          async () => (await accessibleNames(page))
                          .some(([role, name]) => role === 'StaticText' && name === PROMPT));
      const names = await accessibleNames(page);
      assert.ok(
          names.some(([role, name]) => role === 'textbox' && name === 'Vstup programu kvadrat'));
      assert.ok(names.some(([role, name]) => role === 'log' && name === 'Přepis terminálu'));
      assert.ok(
          names.some(([role, name]) => role === 'group' && name === 'Terminál programu kvadrat'));
      await typeOnPage(page, ['1 -3 2', 'Enter']);
      await waitForScreenLine(page, 'x2 =    1.000');
      const read = () => accessibleNames(page).then((all) => all.map(([, name]) => name));
      await waitFor('the answer in the tree', async () => (await read()).includes('x2 = 1.000'));
      const texts = await read();
      for (const line of [PROMPT, 'Napsáno: 1 -3 2', 'x1 = 2.000', 'x2 = 1.000']) {
        assert.ok(texts.includes(line), line);
      }
      await page.close();

      const failing = await openPage(chromium.browser, site.url);
      await typeOnPage(failing, ['x 1e400 1', 'Enter']);
      await waitForEnd(failing);
      await waitFor(
          'standard error in the tree',
          async () => (await accessibleNames(failing))
                          .some(([, name]) => name === 'Chybový výstup: Invalid numeric input.'));
      await failing.close();
    });

test(
    'axe-core finds no violation at load, after an answer, a report line and an escaped failure',
    async () => {
      const check = async (page, when) => {
        await page.addScriptTag({path: AXE});
        const violations = await page.evaluate(
            async () => (await axe.run())
                            .violations.map(
                                (violation) => violation.id + ': ' +
                                    violation.nodes.map((node) => node.html).join(' | ')));
        assert.deepStrictEqual(violations, [], when);
      };
      const page = await openPage(chromium.browser, site.url);
      await check(page, 'at load');
      await typeOnPage(page, ['1 -3 2', 'Enter']);
      await waitForScreenLine(page, 'x2 =    1.000');
      await check(page, 'after an answer');
      await page.close();
      for (const [keys, when] of [
               ['x 1 2', 'after a report line'], ['x 1e400 1', 'after an escaped failure']]) {
        const ended = await openPage(chromium.browser, site.url);
        await typeOnPage(ended, [keys, 'Enter']);
        await waitForEnd(ended);
        await settledScreen(ended);
        await check(ended, when);
        await ended.close();
      }
    });

test(
    'the keyboard alone: Escape and Tab leave the terminal, the Enter after the pause restarts nothing',
    async () => {
      const page = await openPage(chromium.browser, site.url);
      const terminal = 'xterm-helper-textarea';
      await typeOnPage(page, ['1', 'Tab']);  // Tab alone types a Tab
      assert.strictEqual(await focused(page), terminal);
      await page.keyboard.press('Escape');
      await page.keyboard.press('Tab');
      assert.notStrictEqual(await focused(page), terminal);
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      assert.strictEqual(await focused(page), terminal);
      await typeOnPage(page, ['-3 2', 'Enter', 'Enter']);  // the Escape typed nothing
      assert.strictEqual(await waitForEnd(page), 0);
      const answered = await settledScreen(page);
      assert.deepStrictEqual(
          answered.slice(0, 3), [PROMPT + '1 -3 2', 'x1 =    2.000', 'x2 =    1.000']);
      assert.strictEqual(await focused(page), terminal);
      await page.keyboard.press('Enter');
      await sleep(300);
      assert.deepStrictEqual(await screenOf(page), answered);
      assert.match(await statusOf(page), /^Program skončil/);
      await page.keyboard.press('Tab');  // after the end, Tab alone leaves
      assert.strictEqual(await focused(page), 'again');
      await page.keyboard.press('Enter');
      await waitFor('a new run', async () => await statusOf(page) === RUNNING);
      await waitForScreenLine(page, PROMPT);
      assert.deepStrictEqual(await screenOf(page), [PROMPT]);
      assert.strictEqual(await focused(page), terminal);
      await page.close();
    });

test(
    'a phone: the terminal fits the width, and text typed by its keyboard stays in view',
    async () => {
      const page = await openPage(chromium.browser, site.url, PHONE);
      const layout = () => page.evaluate(() => {
        const box = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
        return {
          pageWidth: document.documentElement.scrollWidth,
          right: box.right,
          columns: document.querySelector('#terminal .xterm-rows > div').textContent.length
        };
      });
      const {pageWidth, right} = await layout();
      assert.ok(pageWidth <= PHONE.width, 'the page is ' + pageWidth + ' pixels wide');
      assert.ok(right <= PHONE.width, 'the terminal ends at ' + right);
      const session = await page.createCDPSession();
      await page.tap('#terminal');
      const typed = '1 -3 2 ' +
          'x'.repeat(40);
      await session.send('Input.insertText', {text: typed});
      await waitFor(
          'the typed line on the screen',
          async () => (await screenOf(page)).join('').includes(PROMPT + typed));
      const rows = await screenOf(page);
      assert.ok(rows.length >= 2, 'the line wraps: ' + rows.join('|'));
      assert.ok(rows.every((row) => row.length < 80));
      await page.keyboard.press('Enter');
      await waitForScreenLine(page, 'x2 =    1.000');
      await session.detach();
      await page.close();
    });

test(
    'a window that narrows reflows the terminal, and Backspace still follows the line',
    async () => {
      const page = await openPage(chromium.browser, site.url);
      await typeOnPage(page, ['2'.repeat(100)]);
      await waitFor('the line on two rows', async () => (await screenOf(page)).length === 2);
      await page.setViewport({width: 480, height: 760});
      await waitFor('the line on three rows', async () => (await screenOf(page)).length === 3);
      const narrow = await settledScreen(page);
      assert.strictEqual(narrow.join(''), PROMPT + '2'.repeat(100));
      assert.ok(narrow.every((row) => row.length < 60), narrow.join('|'));
      await typeOnPage(page, [...Array(40).fill('Backspace'), ' 0 -8', 'Enter']);
      await waitForScreenLine(page, 'x2 =   -0.000');
      const screen = await settledScreen(page);
      assert.strictEqual(screen.slice(0, -2).join(''), PROMPT + '2'.repeat(60) + ' 0 -8');
      await page.close();
    });

test('once loaded, the page runs again with its server gone, and can be installed', async () => {
  const own = await serveFolder(SITE);
  const page = await openPage(chromium.browser, own.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(
      'the service worker in control',
      () => page.evaluate(() => navigator.serviceWorker.controller !== null));
  const session = await page.createCDPSession();
  const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
  assert.deepStrictEqual(installabilityErrors, []);
  await session.detach();
  own.stop();
  await page.reload();
  await waitForScreenLine(page, PROMPT);
  await typeOnPage(page, ['1 -3 2', 'Enter']);
  await waitForScreenLine(page, 'x2 =    1.000');
  await page.close();
});

test('the back button brings the page back as it was, from the back-forward cache', async () => {
  const page = await openPage(chromium.browser, site.url);
  const session = await page.createCDPSession();
  await session.send('Page.enable');
  const notRestored = [];
  session.on('Page.backForwardCacheNotUsed', (event) => notRestored.push(event));
  await typeOnPage(page, ['1 -3 2', 'Enter']);
  await waitForScreenLine(page, 'x2 =    1.000');
  const answered = await screenOf(page);
  await page.goto(site.url + 'icon.svg');
  await page.goBack();
  await waitForScreenLine(page, 'x2 =    1.000');
  assert.deepStrictEqual(notRestored, []);
  assert.deepStrictEqual(await screenOf(page), answered);
  assert.strictEqual(await statusOf(page), RUNNING);
  await session.detach();
  await page.close();
});

test('opened as a file, the page says how to serve it', async () => {
  const page = await chromium.browser.newPage();
  await page.goto('file://' + path.join(SITE, 'index.html'));
  assert.match(await statusOf(page), /webového serveru.*python3 -m http\.server/);
  await page.close();
});
