// The page for everyone, in a browser engine (KVADRAT_ENGINE: chromium,
// firefox or webkit; browser.js): what a screen reader reads (the
// accessibility tree), axe-core's checks, the keyboard alone, a phone, a
// window that changes its size, the page without its server (the service
// worker), the back button, and the page opened as a file. Needs the web build
// (build-web/site/) and the engine; `make test-web` makes and runs it in each
// engine.
'use strict';

const assert = require('node:assert');
const path = require('node:path');
const {test, before, after} = require('node:test');
const {
  ENGINE,
  PROMPT,
  RUNNING,
  TERMINAL_INPUT,
  startBrowser,
  serveFolder,
  eventually,
  typeOnPage,
  openPage,
  geometryOf,
  sizeOf,
  wrapped,
  withoutLocations,
  expectScreen,
  waitForScreenLine,
  expectStatus,
  expectEnd,
  expectFocus,
  accessViolations,
} = require('./browser.js');

const ROOT = path.resolve(__dirname, '../..');
const SITE = path.resolve(ROOT, process.env.KVADRAT_WEB_BUILD || 'build-web', 'site');
const PHONE = {
  width: 390,
  height: 844
};
// What Chromium's driver also makes of a page: a phone's touch screen and
// pixels.
const CHROMIUM_PHONE = {
  ...PHONE,
  isMobile: true,
  hasTouch: true,
  deviceScaleFactor: 3
};
// The accessibility tree is read through Chromium's DevTools protocol; the
// other engines' drivers offer none.
const NO_TREE = {
  skip: ENGINE !== 'chromium' && ENGINE + '\'s driver reads no accessibility tree'
};

let browser;
let site;

before(async () => {
  browser = await startBrowser();
  site = await serveFolder(SITE);
});

after(async () => {
  try {
    await browser.close();
  } finally {
    site.stop();
  }
});

// Every node of the accessibility tree with a name: [role, name], the
// names' blanks collapsed.
async function accessibleNames(page) {
  const session = await page.puppeteer.createCDPSession();
  const {nodes} = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  return nodes.filter((node) => !node.ignored && node.name && node.name.value)
      .map((node) => [node.role.value, node.name.value.replace(/\s+/g, ' ')]);
}

// The page at a phone's size: Chromium's as a phone's screen, Firefox's as a
// window of its width; MiniBrowser's window is never as narrow, so there the
// page is in a frame of that size, and the page's own functions run in the
// frame.
async function openPhonePage(url) {
  if (ENGINE === 'chromium') return openPage(browser, url, CHROMIUM_PHONE);
  if (ENGINE !== 'webkit') return openPage(browser, url, PHONE);
  const page = await browser.newPage({width: 960, height: PHONE.height + 100});
  const frame = `<iframe src="${url}" width="${PHONE.width}" height="${PHONE.height}" ` +
      'style="border: 0; display: block"></iframe>';
  await page.goto('data:text/html,' + encodeURIComponent('<body style="margin: 0">' + frame));
  await page.enterFrame(0);
  await waitForScreenLine(page, PROMPT);
  return page;
}

// Text as a phone's keyboard gives it: Chromium's driver inserts it whole
// after a touch, as a phone's does; elsewhere it is typed, after a click.
async function typeOnPhone(page, text) {
  if (ENGINE === 'chromium') {
    const session = await page.puppeteer.createCDPSession();
    await page.puppeteer.tap('#terminal');
    await session.send('Input.insertText', {text});
    await session.detach();
  } else {
    await page.click('#terminal');
    await page.type(text);
  }
}

const ANSWERED = [PROMPT + '1 -3 2', 'x1 =    2.000', 'x2 =    1.000'];
// Runs that end at once, and the screen each leaves.
const ENDINGS = [
  {
    keys: 'x 1 2',
    screen: [PROMPT + 'x 1 2', 'EInOutError: Invalid numeric input'],
    status: 0,
    when: 'after a report line',
  },
  {
    keys: 'x 1e400 1',
    screen: [
      PROMPT + 'x 1e400 1', 'EOverflow: Floating point overflow',
      'Exception EInOutError in module kvadrat at XXXXXXXX.', 'Invalid numeric input.'
    ],
    status: 1,
    when: 'after an escaped failure',
  },
];

test(
    'a screen reader finds the prompt, the typed line, the answer and standard error, in Czech',
    NO_TREE, async () => {
      const page = await openPage(browser, site.url);
      const has = (...wanted) => (names) =>
          wanted.every(([role, name]) => names.some(([r, n]) => r === role && n === name));
      await eventually(
          'the terminal and the prompt in the tree', () => accessibleNames(page),
          has(['textbox', 'Vstup programu kvadrat'], ['log', 'Přepis terminálu'],
              ['group', 'Terminál programu kvadrat'], ['StaticText', PROMPT]));
      await typeOnPage(page, ['1 -3 2', 'Enter']);
      await eventually(
          'the typed line and the answer in the tree',
          async () => (await accessibleNames(page)).map(([, name]) => name),
          (texts) => [PROMPT, 'Napsáno: 1 -3 2', 'x1 = 2.000', 'x2 = 1.000'].every(
              (line) => texts.includes(line)));
      await page.close();

      const failing = await openPage(browser, site.url);
      await typeOnPage(failing, ['x 1e400 1', 'Enter']);
      await eventually(
          'standard error in the tree', () => accessibleNames(failing),
          (names) => names.some(([, name]) => name === 'Chybový výstup: Invalid numeric input.'));
      await failing.close();
    });

test(
    'axe-core finds no violation at load, after an answer, a report line and an escaped failure',
    async () => {
      const check = async (page, when) => {
        const violations = await accessViolations(page);
        assert.deepStrictEqual(violations, [], when);
      };
      const page = await openPage(browser, site.url);
      await expectScreen(page, [PROMPT]);
      await check(page, 'at load');
      await typeOnPage(page, ['1 -3 2', 'Enter']);
      await expectScreen(page, ANSWERED);
      await check(page, 'after an answer');
      await page.close();
      for (const {keys, screen, status, when} of ENDINGS) {
        const ended = await openPage(browser, site.url);
        await typeOnPage(ended, [keys, 'Enter']);
        await expectEnd(ended, status);
        await expectScreen(ended, screen, withoutLocations);
        await check(ended, when);
        await ended.close();
      }
    });

// Each key is handled before the next is sent: once the Tab after the Enter
// has moved the focus, that Enter has done all it would do.
test(
    'the keyboard alone: Escape and Tab leave the terminal, the Enter after the pause restarts nothing',
    async () => {
      const page = await openPage(browser, site.url);
      // Tab alone types a Tab: the key after it is shown past the tab stop.
      await typeOnPage(page, ['1', 'Tab', '-']);
      await expectScreen(page, [PROMPT + '1 -']);
      await expectFocus(page, TERMINAL_INPUT);
      // While the program runs the terminal may be the page's only control;
      // past it, an engine goes round to it again or into its own controls,
      // where no driver's keys reach: a control of the test's own at the
      // page's end is where forwards leads.
      await page.evaluate(() => {
        const after = document.createElement('button');
        after.id = 'after-page';
        after.textContent = 'after';
        document.body.append(after);
      });
      await page.press('Escape');
      await page.press('Tab');
      await expectFocus(page, 'after-page');
      await page.press('Shift+Tab');
      await expectFocus(page, TERMINAL_INPUT);
      await typeOnPage(page, ['3 2', 'Enter', 'Enter']);  // the Escape typed nothing
      await expectEnd(page, 0);
      await expectScreen(page, ANSWERED);
      await expectFocus(page, TERMINAL_INPUT);
      await page.press('Enter');
      await page.press('Tab');  // after the end, Tab alone leaves
      await expectFocus(page, 'again');
      await expectScreen(page, ANSWERED);
      await expectStatus(page, /^Program skončil/);
      await page.press('Enter');
      await expectStatus(page, RUNNING);
      await expectScreen(page, [PROMPT]);
      await expectFocus(page, TERMINAL_INPUT);
      await page.close();
    });

test(
    'a phone: the terminal fits the width, and text typed by its keyboard stays in view',
    async () => {
      const page = await openPhonePage(site.url);
      await eventually(
          'the page and the terminal within the width',
          async () => ({
            pageWidth: await page.evaluate(() => document.documentElement.scrollWidth),
            right: (await geometryOf(page)).screen.right,
          }),
          ({pageWidth, right}) => pageWidth <= PHONE.width && right <= PHONE.width);
      const {columns} = await sizeOf(page);
      const typed = '1 -3 2 ' +
          'x'.repeat(40);
      await typeOnPhone(page, typed);
      // Each row within the phone's width: the line wraps.
      assert.ok(
          columns < (PROMPT + typed).length, 'the phone\'s terminal has ' + columns + ' columns');
      await expectScreen(page, wrapped(PROMPT + typed, columns));
      await page.press('Enter');
      await expectScreen(
          page, [...wrapped(PROMPT + typed, columns), 'x1 =    2.000', 'x2 =    1.000']);
      await page.close();
    });

test(
    'a window that narrows reflows the terminal, and Backspace still follows the line',
    async () => {
      const page = await openPage(browser, site.url);
      const wide = await sizeOf(page);
      const line = PROMPT + '2'.repeat(wide.columns + 20);
      await typeOnPage(page, ['2'.repeat(wide.columns + 20)]);
      await expectScreen(page, wrapped(line, wide.columns));
      await page.setViewport({width: 480, height: 760});
      const narrow = await eventually(
          'a narrower terminal', () => sizeOf(page), ({columns}) => columns < wide.columns);
      await expectScreen(page, wrapped(line, narrow.columns));
      await typeOnPage(page, [...Array(40).fill('Backspace'), ' 0 -8', 'Enter']);
      const left = PROMPT + '2'.repeat(wide.columns - 20) + ' 0 -8';
      await expectScreen(
          page, [...wrapped(left, narrow.columns), 'x1 =    0.000', 'x2 =   -0.000']);
      await page.close();
    });

test('once loaded, the page runs again with its server gone, and can be installed', async () => {
  const own = await serveFolder(SITE);
  const page = await openPage(browser, own.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await eventually(
      'the service worker in control',
      () => page.evaluate(() => navigator.serviceWorker.controller !== null), true);
  if (ENGINE === 'chromium') {
    // Chromium alone says what it would take to install the page.
    const session = await page.puppeteer.createCDPSession();
    await eventually(
        'no reason the page cannot be installed',
        async () => (await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    await session.detach();
  }
  own.stop();
  await page.reload();
  await expectScreen(page, [PROMPT]);
  await typeOnPage(page, ['1 -3 2', 'Enter']);
  await expectScreen(page, ANSWERED);
  await page.close();
});

// A page not taken from the cache starts anew, with the prompt alone: the
// screen restored is the cache's. Chromium also says why it did not use it.
test('the back button brings the page back as it was, from the back-forward cache', async () => {
  const page = await openPage(browser, site.url);
  const notRestored = [];
  let session = null;
  if (ENGINE === 'chromium') {
    session = await page.puppeteer.createCDPSession();
    await session.send('Page.enable');
    session.on('Page.backForwardCacheNotUsed', (event) => notRestored.push(event));
  }
  await typeOnPage(page, ['1 -3 2', 'Enter']);
  await expectScreen(page, ANSWERED);
  await page.goto(site.url + 'icon.svg');
  await page.goBack();
  await expectScreen(page, ANSWERED);
  assert.deepStrictEqual(notRestored, []);
  await expectStatus(page, RUNNING);
  if (session) await session.detach();
  await page.close();
});

// Firefox runs the modules of a page opened from a file in its folder: there
// the page runs as it does from a server.
test('opened as a file, the page says how to serve it, or runs', async () => {
  const page = await browser.newPage();
  await page.goto('file://' + path.join(SITE, 'index.html'));
  if (ENGINE === 'firefox') {
    await waitForScreenLine(page, PROMPT);
    await expectStatus(page, RUNNING);
  } else {
    await expectStatus(page, /webového serveru.*python3 -m http\.server/);
  }
  await page.close();
});

// The picture of an answer: its description in the accessibility tree
// (Chromium's, the one a driver reads) and on the page, no violation for
// axe-core, within a phone's width, and its curve, marks and scale at a
// contrast of 4.5:1 or more on its white.
test('a picture: read by a screen reader, checked by axe-core, on a phone, in contrast',
     async () => {
       const page = await openPhonePage(site.url);
       await typeOnPhone(page, '1 -3 5');
       await typeOnPage(page, ['Enter']);
       const description = 'Parabola y = 1·x² − 3·x + 5, otevřená nahoru, osu x neprotíná: ' +
           'kořeny jsou komplexní s reálnou částí 1,5, vyznačenou na ose x; vrchol má v bodě ' +
           '[1,5; 2,75].';
       await eventually(
           'the description under the picture',
           () => page.evaluate(() => document.getElementById('picture-description').textContent),
           description);
       if (ENGINE === 'chromium') {
         await eventually(
             'the description in the tree',
             async () => (await accessibleNames(page)).map(([, name]) => name),
             (names) => names.includes(description));
       }
       await eventually(
           'the picture within the width', () => page.evaluate(() => ({
             pageWidth: document.documentElement.scrollWidth,
             right: document.getElementById('drawing').getBoundingClientRect().right,
           })),
           ({pageWidth, right}) => pageWidth <= PHONE.width && right <= PHONE.width);
       const violations = await accessViolations(page);
       assert.deepStrictEqual(violations, []);
       const colours = await page.evaluate(() => {
         const style = (selector) => getComputedStyle(document.querySelector(selector));
         return {
           background: style('#drawing').backgroundColor,
           curve: style('#drawing .curve').stroke,
           realPart: style('#drawing .real-part').stroke,
           vertex: style('#drawing .vertex').fill,
           scale: style('#drawing .scale').fill,
           axis: style('#drawing .x-axis').stroke,
         };
       });
       const luminance = (colour) => {
         const linear = (c) => (c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
         const [r, g, b] = colour.match(/\d+/g).map(Number);
         return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
       };
       const {background, ...parts} = colours;
       for (const [part, colour] of Object.entries(parts)) {
         const [light, dark] = [luminance(background), luminance(colour)].sort((x, y) => y - x);
         assert.ok((light + 0.05) / (dark + 0.05) >= 4.5, part + ': ' + colour);
       }
       await page.close();
     });
