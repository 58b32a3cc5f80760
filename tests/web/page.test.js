// The page in a browser engine (KVADRAT_ENGINE: chromium, firefox or webkit;
// browser.js), against a Linux terminal: the program starts
// with the page, its terminal is its console, and each screen is the one a
// Linux terminal shows for the same keys (the host build's kvadrat in tmux,
// in a pane of the page's rows and columns). Needs the web build
// (build-web/site/), the host build (build/kvadrat), the engine and tmux;
// `make test-web` makes and runs it in each engine. KVADRAT_SCREENSHOT names a file for a
// picture of the page after a solved equation.
'use strict';

const assert = require('node:assert');
const path = require('node:path');
const {test, before, after} = require('node:test');
const {
  PROMPT,
  RUNNING,
  TERMINAL_INPUT,
  MAX_COLUMNS,
  MAX_ROWS,
  startBrowser,
  serveFolder,
  eventually,
  allowClipboard,
  typeOnPage,
  openPage,
  geometryOf,
  sizeOf,
  withoutLocations,
  expectScreen,
  expectStatus,
  expectEnd,
  expectFocus,
} = require('./browser.js');
const {expectLinuxScreen} = require('./linux_terminal.js');
const {ANSWER, CASES, sizedCase} = require('./typed_cases.js');

const ROOT = path.resolve(__dirname, '../..');
const SITE = path.resolve(ROOT, process.env.KVADRAT_WEB_BUILD || 'build-web', 'site');
const LINUX_PROGRAM = path.resolve(ROOT, process.env.KVADRAT_LINUX_PROGRAM || 'build/kvadrat');

let browser;
let site;

before(async () => {
  browser = await startBrowser();
  site = await serveFolder(SITE);
  await allowClipboard(browser, site.url);
});

after(async () => {
  try {
    await browser.close();
  } finally {
    site.stop();
  }
});

// --- The keys and the screens they give, here and on Linux ------------------
for (const typedCase of CASES) {
  test(typedCase.name, async () => {
    const page = await openPage(browser, site.url);
    const size = await sizeOf(page);
    const {steps, screen, status, linuxDiffers = []} = sizedCase(typedCase, size);
    await typeOnPage(page, steps);
    await expectEnd(page, status);
    await expectScreen(page, screen, withoutLocations);
    await page.close();
    // A row that differs on Linux is compared as a mark, so that a failure
    // still shows every row where it is.
    const same = (lines) =>
        lines.map((line, row) => linuxDiffers.includes(row) ? '(differs on Linux)' : line);
    await expectLinuxScreen(
        LINUX_PROGRAM, steps, size, {lines: same(screen), status},
        (lines) => same(withoutLocations(lines)));
  });
}

// --- What the table does not show --------------------------------------------
// The terminal takes the rows and columns that fit in its box, at most 80 ×
// 24, whatever its font's cell: its screen lies within the box's content, and
// a row or a column more would not.
function fitsItsBox({cell, columns, rows, screen, content, gutter}) {
  const width = content.right - gutter - content.left;
  const height = content.bottom - content.top;
  return screen.left >= content.left && screen.top >= content.top &&
      screen.right <= content.right - gutter && screen.bottom <= content.bottom &&
      (columns === MAX_COLUMNS || (columns + 1) * cell.width > width) &&
      (rows === MAX_ROWS || (rows + 1) * cell.height > height);
}

test(
    'the prompt is on the screen before a key is typed, with the focus in the terminal',
    async () => {
      const page = await openPage(browser, site.url);
      await expectScreen(page, [PROMPT]);
      await expectFocus(page, TERMINAL_INPUT);
      await expectStatus(page, RUNNING);
      await eventually('the terminal fitted to its box', () => geometryOf(page), fitsItsBox);
      await page.close();
    });

// Every fetch of the page has ended with its load, and the module's before
// the prompt: a second fetch of the module would be in the page's resource
// timing by then.
test('the module is fetched once', async () => {
  const page = await openPage(browser, site.url);
  await eventually('the page loaded', () => page.evaluate(() => document.readyState), 'complete');
  const fetches = await page.evaluate(
      () => performance.getEntriesByType('resource')
                .filter((entry) => new URL(entry.name).pathname === '/kvadrat.wasm')
                .map((entry) => entry.initiatorType));
  assert.strictEqual(fetches.length, 1, 'fetched by ' + fetches.join(', '));
  await page.close();
});

// Windows larger than the terminal needs, lower, and narrower (as narrow as
// the engine's windows go).
const WINDOWS = [{width: 1400, height: 1100}, {width: 700, height: 500}, {width: 420, height: 400}];

test('a window of any size: the terminal fits its box', async () => {
  const page = await openPage(browser, site.url);
  for (const {width, height} of WINDOWS) {
    const viewport = {width: Math.max(width, browser.narrowest), height};
    await page.setViewport(viewport);
    await eventually(
        'the terminal fitted to its box at ' + viewport.width + ' × ' + viewport.height,
        () => geometryOf(page), fitsItsBox);
  }
  await page.close();
});

// The answer is drawn after the program has gone on from writing it: had it
// ended there, the status line would already say so.
test('after the answer the program waits for Enter, as on Linux', async () => {
  const page = await openPage(browser, site.url);
  const size = await sizeOf(page);
  const steps = ['1 -3 2', 'Enter'];
  const screen = [PROMPT + '1 -3 2', ...ANSWER];
  await typeOnPage(page, steps);
  await expectScreen(page, screen);
  await expectStatus(page, RUNNING);
  await expectLinuxScreen(LINUX_PROGRAM, steps, size, {lines: screen, status: null});
  if (process.env.KVADRAT_SCREENSHOT) {
    await eventually('the picture', async () => (await pictureOf(page)) !== null, true);
    await page.screenshot(process.env.KVADRAT_SCREENSHOT);
  }
  await typeOnPage(page, ['Enter']);
  await expectEnd(page, 0);
  await page.close();
});

test('standard error is red, at a contrast of 4.5:1 or more on the black', async () => {
  const page = await openPage(browser, site.url);
  await typeOnPage(page, ['x 1e400 1', 'Enter']);
  const redOf = () => page.evaluate(() => {
    const spans = [...document.querySelectorAll('#terminal .xterm-rows span.xterm-fg-1')];
    return {
      text: spans.map((span) => span.textContent).join('').replace(/\u00a0/g, ' '),
      color: spans.length ? getComputedStyle(spans[0]).color : ''
    };
  });
  const escapeText =
      /^Exception EInOutError in module kvadrat at [0-9A-F]{8}\.Invalid numeric input\.$/;
  const red = await eventually('standard error in red', redOf, ({text}) => escapeText.test(text));
  const [r, g, b] = red.color.match(/\d+/g).map(Number);
  const linear = (c) => (c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  const luminance = 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  assert.ok((luminance + 0.05) / 0.05 >= 4.5, red.color);
  await page.close();
});

// The copy is the browser's own action for the key, after the page's
// handlers: once the clipboard holds the text, an interrupt would show.
test('Ctrl+C copies the selected text and the program runs on; Ctrl+V pastes it', async () => {
  const page = await openPage(browser, site.url);
  const row = await page.evaluate(() => {
    const box = document.querySelector('#terminal .xterm-rows > div').getBoundingClientRect();
    return {x: box.x, y: box.y + box.height / 2};
  });
  await page.clickAt(row.x + 20, row.y, 2);  // selects "Zadejte"
  if (page.puppeteer && browser.engine === 'chromium') {
    // Headless Chromium does a key's editing command when asked to.
    await page.puppeteer.keyboard.down('Control');
    await page.puppeteer.keyboard.press('c', {commands: ['Copy']});
    await page.puppeteer.keyboard.up('Control');
  } else {
    await page.press('Control+c');
  }
  // What the clipboard holds, Ctrl+V types: a page may not read it itself.
  await page.press('Control+v');
  await expectScreen(page, [PROMPT + 'Zadejte']);
  await expectStatus(page, RUNNING);
  await typeOnPage(page, ['CtrlU', {paste: '1 -3 2'}, 'Enter']);
  await expectScreen(page, [PROMPT + '1 -3 2', ...ANSWER]);
  await page.close();
});

// Shift's own keydown comes between the Escape and the Tab. While the program
// runs the terminal may be the page's only control, and an engine may then
// take the focus round to it again: a control of the test's own before it
// is where backwards leads.
test('Escape, then Shift+Tab leaves the terminal backwards, and types nothing', async () => {
  const page = await openPage(browser, site.url);
  await typeOnPage(page, ['1 -3']);
  await page.evaluate(() => {
    const before = document.createElement('button');
    before.id = 'before-terminal';
    before.textContent = 'before';
    document.getElementById('terminal').before(before);
  });
  await page.press('Escape');
  await page.press('Shift+Tab');
  await expectFocus(page, 'before-terminal');
  await page.press('Tab');
  await expectFocus(page, TERMINAL_INPUT);
  await typeOnPage(page, [' 2', 'Enter']);
  await expectScreen(page, [PROMPT + '1 -3 2', ...ANSWER]);
  await page.close();
});

test('the program runs again, on a clean terminal', async () => {
  const page = await openPage(browser, site.url);
  await typeOnPage(page, ['0 0 5', 'Enter', 'Enter']);
  await expectEnd(page, 0);
  await page.click('#again');
  await expectStatus(page, RUNNING);
  await expectScreen(page, [PROMPT]);
  await typeOnPage(page, ['0 2 -3', 'Enter', 'Enter']);
  await expectEnd(page, 0);
  await expectScreen(page, [PROMPT + '0 2 -3', '   1.500']);
  await page.close();
});

// --- The picture of the answer and the end in words -------------------------
// What the page shows under the terminal: the figure's caption and how many
// of each mark its drawing holds (null when there is no figure).
function pictureOf(page) {
  return page.evaluate(() => {
    const figure = document.getElementById('picture');
    if (figure.hidden) return null;
    const count = (selector) => figure.querySelectorAll('#drawing ' + selector).length;
    return {
      caption: document.getElementById('picture-description').textContent,
      drawn: getComputedStyle(document.getElementById('drawing')).display !== 'none',
      roots: count('.root'),
      realParts: count('.real-part'),
      vertices: count('.vertex'),
      curves: count('.curve'),
      scale: count('.scale'),
    };
  });
}

const drawn = (roots, realParts, vertices) => ({drawn: true, roots, realParts, vertices});
const PICTURES = [
  {
    line: '1 -3 2',
    picture: drawn(2, 0, 1),
    caption: 'Parabola y = 1·x² − 3·x + 2, otevřená nahoru, protíná osu x v bodech x = 2 a ' +
        'x = 1; vrchol má v bodě [1,5; −0,25].',
    words: 'Rovnice je vyřešena: dva reálné kořeny.',
  },
  {
    line: '1 -2 1',
    picture: drawn(1, 0, 1),
    caption: 'Parabola y = 1·x² − 2·x + 1, otevřená nahoru, se dotýká osy x v bodě x = 1, ' +
        'který je jejím vrcholem.',
    words: 'Rovnice je vyřešena: jeden dvojnásobný kořen.',
  },
  {
    line: '1 -3 5',
    picture: drawn(0, 1, 1),
    caption: 'Parabola y = 1·x² − 3·x + 5, otevřená nahoru, osu x neprotíná: kořeny jsou ' +
        'komplexní s reálnou částí 1,5, vyznačenou na ose x; vrchol má v bodě [1,5; 2,75].',
    words: 'Rovnice je vyřešena: dva komplexně sdružené kořeny.',
  },
  {
    line: '0 2 -3',
    picture: drawn(1, 0, 0),
    caption: 'Přímka y = 2·x − 3 protíná osu x v bodě x = 1,5.',
    words: 'Rovnice je vyřešena: lineární rovnice s jedním kořenem.',
  },
  {
    line: '0 0 0',
    picture: drawn(0, 0, 0),
    caption: 'Grafem y = 0 je sama osa x: rovnici splňuje každé x.',
    words: 'Rovnice je vyřešena: rovnici splňuje každé x.',
  },
  {
    line: '0 0 5',
    picture: drawn(0, 0, 0),
    caption: 'Přímka y = 5 je rovnoběžná s osou x a neprotíná ji: rovnici nesplňuje žádné x.',
    words: 'Rovnice je vyřešena: rovnici nesplňuje žádné x.',
  },
  {
    line: '0 1 1e9999',
    picture: {drawn: false},
    caption: 'Graf není nakreslen: koeficient nebo kořen je nekonečný.',
    words: 'Rovnice je vyřešena: lineární rovnice s jedním kořenem.',
  },
  {
    // The root, -10^600, is beyond every double: the program does not round it.
    line: '0 1e-300 1e300',
    picture: {drawn: false},
    caption: 'Graf není nakreslen: kořen leží za největším číslem, které obrázek zobrazí.',
    words: 'Rovnice je vyřešena: lineární rovnice s jedním kořenem.',
  },
  {
    line: '1,5 2 3',
    ends: 0,
    words: 'Program nepřečetl číslo. Nejspíš kvůli desetinné čárce: desetinnou část oddělte ' +
        'tečkou, 1.5, ne 1,5.',
  },
  {
    line: '1 1e200 1',
    ends: 0,
    words: 'Výpočet přetekl: číslo bylo větší, než aritmetika programu pojme.',
  },
  {
    line: 'x 1e400 1',
    ends: 1,
    words: 'Výpočet přetekl: číslo bylo větší, než aritmetika programu pojme. Chybu ' +
        'EInOutError program nemohl ohlásit na standardním výstupu; ukázal ji na chybovém ' +
        'výstupu. Program nepřečetl číslo. Nejspíš kvůli znaku, který do čísla nepatří.',
  },
];

test('the picture of each answer, its description and the end in words', async () => {
  const page = await openPage(browser, site.url);
  for (const {line, picture, caption, words, ends} of PICTURES) {
    await expectScreen(page, [PROMPT]);
    await typeOnPage(page, [line, 'Enter']);
    if (ends === undefined) {
      // Drawn while the program waits for the pause's Enter.
      await eventually(line + ': the picture', async () => {
        const shown = await pictureOf(page);
        if (!shown) return null;
        const {drawn, roots, realParts, vertices} = shown;
        return {caption: shown.caption, ...(drawn ? {drawn, roots, realParts, vertices} :
                                                    {drawn})};
      }, {caption, ...picture});
      await expectStatus(page, RUNNING);
      await typeOnPage(page, ['Enter']);
    }
    await expectStatus(page, 'Program skončil s návratovým kódem ' + (ends || 0) + '. ' + words);
    if (ends !== undefined) assert.strictEqual(await pictureOf(page), null, line);
    if (picture && picture.drawn) {
      const shown = await pictureOf(page);
      assert.ok(shown.curves === 1 && shown.scale >= 4, line);
    }
    await page.click('#again');
  }
  await page.close();
});

// The answer written before the interrupt stays drawn.
test('Ctrl+C at the pause: the words say so, the picture stays, the cursor goes', async () => {
  const page = await openPage(browser, site.url);
  const cursorShown = () => page.evaluate(
      () => document.querySelectorAll('#terminal .xterm-rows .xterm-cursor').length > 0);
  await eventually('the cursor', cursorShown, true);
  await typeOnPage(page, ['1 -3 2', 'Enter', {until: ANSWER[1]}, 'CtrlC']);
  await expectStatus(
      page, 'Program skončil s návratovým kódem 130, přerušen klávesami Ctrl+C. ' +
          'Program byl přerušen klávesami Ctrl+C.');
  assert.strictEqual((await pictureOf(page)).roots, 2);
  await eventually('no cursor', cursorShown, false);
  await page.close();
});
