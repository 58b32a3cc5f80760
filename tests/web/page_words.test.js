// The page's words in a browser engine (KVADRAT_ENGINE; browser.js): its
// texts in Czech and in English, chosen from the browser's languages and
// switched on the page, and a link that types an equation as a paste types
// it. Needs the web build (build-web/site/) and the engine; `make test-web`
// makes and runs it in each engine.
'use strict';

const assert = require('node:assert');
const fs = require('node:fs');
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
  allowClipboard,
  typeOnPage,
  openPage,
  screenOf,
  sizeOf,
  expectScreen,
  expectStatus,
  expectEnd,
  expectFocus,
  accessViolations,
} = require('./browser.js');
const {ANSWER, CASES} = require('./typed_cases.js');

const ROOT = path.resolve(__dirname, '../..');
const SITE = path.resolve(ROOT, process.env.KVADRAT_WEB_BUILD || 'build-web', 'site');
const TEXTS = JSON.parse(fs.readFileSync(path.join(ROOT, 'web/texts.json'), 'utf8'));
const KEYS = JSON.parse(fs.readFileSync(path.join(ROOT, 'web/keys.json'), 'utf8'));
// A browser of its own whose one language is English (browser.js says how
// each engine is told), beside the Czech one most tests use.
const ENGLISH = 'en';
const ANSWERED = [PROMPT + '1 -3 2', ...ANSWER];

let czech;
let english;
let site;

before(async () => {
  [czech, english] =
      await Promise.all([startBrowser(ENGINE), startBrowser(ENGINE, {language: ENGLISH})]);
  site = await serveFolder(SITE);
  await allowClipboard(czech, site.url);
});

after(async () => {
  try {
    await Promise.all([czech.close(), english.close()]);
  } finally {
    site.stop();
  }
});

// A new page of url, in the Czech browser or the English one, not waiting
// for anything on it.
async function pageOf(url, language = 'cs') {
  const page = await (language === ENGLISH ? english : czech).newPage({width: 960, height: 760});
  await page.goto(url);
  return page;
}

const focusTerminal = (page) =>
    page.evaluate((input) => document.querySelector('.' + input).focus(), TERMINAL_INPUT);
const hiddenOf = (page, selector) =>
    page.evaluate((chosen) => document.querySelector(chosen).hidden, selector);

// What the clipboard holds: read by the page where the engine lets it
// (Chromium, allowed by allowClipboard); elsewhere pasted with Ctrl+V into a
// text field of the test's own, as Firefox lets no page read the clipboard.
async function clipboardOf(page) {
  if (ENGINE === 'chromium') return page.evaluate(() => navigator.clipboard.readText());
  await page.evaluate(() => {
    const field = document.createElement('textarea');
    field.id = 'kvadrat-test-paste';
    document.body.append(field);
    field.focus();
  });
  await page.press('Control+v');
  return page.evaluate(() => {
    const field = document.getElementById('kvadrat-test-paste');
    field.remove();
    return field.value;
  });
}

// Each of the page's texts in a language, by its name: texts.json's, and
// keyN and keyHelpN for the key help of keys.json.
function expectedTexts(language) {
  const texts = {...TEXTS[language]};
  KEYS.forEach(({[language]: [key, what]}, index) => {
    texts['key' + index] = key;
    texts['keyHelp' + index] = what.replace(/\n/g, ' ');
  });
  return texts;
}

// What the page shows of its own texts: each data-text element's text and
// lang, each data-label's label and lang, the page's lang, the switch, the
// status line and the terminal input's label.
function shownTexts(page) {
  return page.evaluate(() => {
    const each = (attribute, value) =>
        Object.fromEntries([...document.querySelectorAll('[data-' + attribute + ']')].map(
            (element) => [element.dataset[attribute], [value(element), element.lang]]));
    const input = document.querySelector('.xterm-helper-textarea');
    const languageSwitch = document.getElementById('language');
    return {
      page: document.documentElement.lang,
      texts: each('text', (element) => element.textContent),
      labels: each('label', (element) => element.getAttribute('aria-label')),
      languageSwitch: [languageSwitch.textContent, languageSwitch.lang],
      status:
          [document.getElementById('status').textContent, document.getElementById('status').lang],
      input: input && [input.getAttribute('aria-label'), input.lang],
      title: document.title,
    };
  });
}

// The page entirely in language, the program running.
function expectLanguage(page, language) {
  const texts = expectedTexts(language);
  const other = language === 'cs' ? 'en' : 'cs';
  const withLanguage = (names) =>
      Object.fromEntries(names.map((name) => [name, [texts[name], language]]));
  return eventually('the page in ' + language, () => shownTexts(page), (shown) => {
    const {texts: shownText, labels} = shown;
    return shown.page === language && shown.title === texts.title &&
        JSON.stringify(shownText) === JSON.stringify(withLanguage(Object.keys(shownText))) &&
        Object.keys(shownText).length >= KEYS.length * 2 + 5 &&
        JSON.stringify(labels) === JSON.stringify(withLanguage(['terminal', 'transcript'])) &&
        shown.languageSwitch[0] === texts.otherLanguage && shown.languageSwitch[1] === other &&
        shown.status[0] === texts.running && shown.status[1] === language && shown.input &&
        shown.input[0] === texts.terminalInput && shown.input[1] === language;
  });
}

// The transcript's entries: [lang, text].
function transcriptOf(page) {
  return page.evaluate(() => [...document.querySelectorAll('#transcript span')].map(
                           (line) => [line.lang, line.textContent]));
}

// The picture's description of 1 -3 2 and the end in words, in each language.
const CAPTIONS = {
  cs: 'Parabola y = 1·x² − 3·x + 2, otevřená nahoru, protíná osu x v bodech x = 2 a x = 1; ' +
      'vrchol má v bodě [1,5; −0,25].',
  en: 'Parabola y = 1·x² − 3·x + 2, opening upwards, crossing the x axis at x = 2 and ' +
      'x = 1; its vertex is at [1.5, −0.25].',
};
const SOLVED = {
  cs: 'Rovnice je vyřešena: dva reálné kořeny.',
  en: 'The equation is solved: two real roots.',
};
const captionOf = (page) => page.evaluate(() => {
  const caption = document.getElementById('picture-description');
  return [caption.textContent, caption.lang];
});

// --- Czech and English -------------------------------------------------------
// A test that switches the language forgets the choice at its end, kept or
// not, so that the next finds the browser's language.
async function forgettingTheChoice(body) {
  try {
    await body();
  } finally {
    const page = await english.newPage();
    await page.goto(site.url + 'icon.svg');
    await page.evaluate(() => localStorage.clear());
    await page.close();
  }
}

test(
    'the browser\'s languages choose the page\'s, the switch changes it at once, mid-run, and keeps it',
    () => forgettingTheChoice(async () => {
      const page = await pageOf(site.url, ENGLISH);
      await expectScreen(page, [PROMPT]);
      await expectLanguage(page, 'en');
      await typeOnPage(page, ['1 -3']);
      await page.click('#language');
      await expectLanguage(page, 'cs');
      await expectFocus(page, 'language');
      // The run goes on as it was: the line typed so far is still there.
      await focusTerminal(page);
      await typeOnPage(page, [' 2', 'Enter']);
      await expectScreen(page, ANSWERED);
      await expectStatus(page, RUNNING);
      await eventually(
          'the transcript', () => transcriptOf(page),
          [['cs', PROMPT], ['cs', 'Napsáno: 1 -3 2'], ['cs', ANSWER[0]], ['cs', ANSWER[1]]]);
      await page.reload();
      await expectScreen(page, [PROMPT]);
      await expectLanguage(page, 'cs');
      await page.click('#language');
      await expectLanguage(page, 'en');
      await focusTerminal(page);
      await typeOnPage(page, ['1 -3 2', 'Enter']);
      await eventually(
          'the transcript', () => transcriptOf(page),
          [['cs', PROMPT], ['en', 'Typed: 1 -3 2'], ['cs', ANSWER[0]], ['cs', ANSWER[1]]]);
      await eventually('the picture\'s description in English', () => captionOf(page),
                       [CAPTIONS.en, 'en']);
      await typeOnPage(page, ['Enter']);
      await expectStatus(page, 'The program ended with exit status 0. ' + SOLVED.en);
      // The end is told in the page's language, the end in words and the
      // picture's description after it, in one entry.
      await eventually(
          'the end in the transcript', async () => (await transcriptOf(page)).slice(-4),
          [['en', 'Typed: '], ['en', 'The program ended with exit status 0.'], ['en', SOLVED.en],
           ['en', CAPTIONS.en]]);
      await page.click('#language');
      await expectStatus(page, 'Program skončil s návratovým kódem 0. ' + SOLVED.cs);
      await eventually('the picture\'s description in Czech', () => captionOf(page),
                       [CAPTIONS.cs, 'cs']);
      // Kept for the next visit, whatever the browser's languages.
      await page.close();
      const next = await pageOf(site.url, ENGLISH);
      await expectScreen(next, [PROMPT]);
      await expectLanguage(next, 'cs');
      await next.close();
    }));

test(
    'axe-core finds no violation in English, at load and with the link offered',
    () => forgettingTheChoice(async () => {
      const check = async (page, when) => {
        const violations = await accessViolations(page);
        assert.deepStrictEqual(violations, [], when);
      };
      const page = await pageOf(site.url, ENGLISH);
      await expectScreen(page, [PROMPT]);
      await expectLanguage(page, 'en');
      await check(page, 'at load');
      await typeOnPage(page, ['1 -3 2', 'Enter']);
      await expectScreen(page, ANSWERED);
      await eventually(
          'the link offered', () => hiddenOf(page, '#share'), false);
      await check(page, 'with the link offered');
      await page.click('#language');
      await expectLanguage(page, 'cs');
      await check(page, 'switched to Czech');
      await page.close();
    }));

// --- The link ----------------------------------------------------------------
// The link of a line, as a visitor would write it by hand.
const linkOf = (line) => site.url + '#' + line;

// A page of its own with text pasted, then Enter, then the steps of until.
async function pasted(text, until) {
  const page = await openPage(czech, site.url);
  await typeOnPage(page, [{paste: text}, 'Enter', ...until]);
  return page;
}

test('a link types its line and Enter, as the same line typed', async () => {
  const typed = CASES[0];  // typed with an edit, Enter, Enter
  const page = await pageOf(linkOf('1 -3 2'));
  await expectScreen(page, typed.screen);
  await expectStatus(page, RUNNING);
  await eventually(
      'the line typed, and no more', () => transcriptOf(page),
      [['cs', PROMPT], ['cs', 'Napsáno: 1 -3 2'], ['cs', ANSWER[0]], ['cs', ANSWER[1]]]);
  await expectFocus(page, TERMINAL_INPUT);
  await typeOnPage(page, ['Enter']);
  await expectEnd(page, typed.status);
  await expectScreen(page, typed.screen);
  // A new fragment on the open page: a new run, with its line.
  await page.evaluate(() => location.hash = '0%202%20-3');
  await expectScreen(page, [PROMPT + '0 2 -3', '   1.500']);
  await expectStatus(page, RUNNING);
  // Another while that run waits: the new run alone takes the next Enter.
  await page.evaluate(() => location.hash = '1 -3 2');
  await expectScreen(page, typed.screen);
  await typeOnPage(page, ['Enter']);
  await expectEnd(page, typed.status);
  await expectScreen(page, typed.screen);
  await page.close();
});

// Each line pasted, then Enter, and the same line as a link: the same
// screen and the same end.
test(
    'a link\'s control characters and Ctrl+C do as a paste of them does, and nothing else',
    async () => {
      const lines = [
        // ESC, BEL, a Tab and a C1 CSI: shown as a paste shows them (the CSI
        // as nothing), not obeyed; the program reads them as bytes.
        {
          line: '1\x1b[2J -3\x07 2\t\u009b31mx',
          fragment: '1%1B[2J%20-3%07%202%09%C2%9B31mx',
          screen: [PROMPT + '1^[[2J -3^G 2     31mx', 'EInOutError: Invalid numeric input'],
          status: 0,
        },
        // Ctrl+C interrupts, as in a paste: what came before it is dropped.
        {line: '1 -3\x03 2', fragment: '1%20-3%03%202', screen: [PROMPT + '^C 2'], status: 130},
      ];
      // One page at a time: WebKit's driver has one window.
      for (const {line, fragment, screen, status} of lines) {
        for (const open of [() => pasted(line, []), () => pageOf(linkOf(fragment))]) {
          const page = await open();
          await expectEnd(page, status);
          await expectScreen(page, screen);
          assert.strictEqual(await page.evaluate(() => document.title), TEXTS.cs.title);
          await page.close();
        }
      }
    });

test('a link of 100 KiB is handled as a paste of it is', async () => {
  const line = '1 -3 2' +
      ' '.repeat(100 * 1024 - 6);
  const byPaste = await pasted(line, [{until: ANSWER[1]}]);
  const size = await sizeOf(byPaste);
  const pasteScreen = await screenOf(byPaste);
  await byPaste.close();
  assert.deepStrictEqual(pasteScreen.slice(-2), ANSWER);
  const byLink = await pageOf(linkOf(line.replace(/ /g, '%20')));
  await expectScreen(byLink, pasteScreen);
  assert.deepStrictEqual(await sizeOf(byLink), size);
  await typeOnPage(byLink, ['Enter']);
  await expectEnd(byLink, 0);
  await byLink.close();
});

test(
    'the page offers the link of the equation it answered, and copies it and the dialogue',
    async () => {
      const page = await openPage(czech, site.url);
      const offered = () => hiddenOf(page, '#share');
      await typeOnPage(page, ['1 -3', 'Backspace', 'Backspace', '-3 2', 'Enter']);
      await expectScreen(page, ANSWERED);
      await eventually('the link offered', offered, false);
      const href = await page.evaluate(() => document.getElementById('link').href);
      assert.strictEqual(href, site.url + '#1%20-3%202');
      await page.click('#copy-link');
      await eventually(
          'the link copied', () => clipboardOf(page), href);
      await expectStatus(page, RUNNING);
      await page.click('#copy-dialogue');
      await eventually(
          'the dialogue copied', () => clipboardOf(page),
          ANSWERED.join('\n') + '\n');
      await eventually(
          'said so', () => page.evaluate(() => document.getElementById('copied').textContent),
          TEXTS.cs.copied);
      // Followed, the link types the equation in a new run: a key typed at
      // this run's pause marks its screen, which the new run's is not.
      await page.click('#terminal');
      await typeOnPage(page, ['x']);
      await expectScreen(page, [...ANSWERED, 'x']);
      await page.click('#link');
      await expectScreen(page, ANSWERED);
      await expectStatus(page, RUNNING);
      await eventually('the link offered for the new run', offered, false);
      // And so does a click on it when the address is already its own.
      await typeOnPage(page, ['Enter']);
      await expectEnd(page, 0);
      await page.click('#link');
      await expectStatus(page, RUNNING);
      await expectScreen(page, ANSWERED);
      await page.close();

      // Nothing typed and answered, no link: an interrupt.
      const interrupted = await openPage(czech, site.url);
      await typeOnPage(interrupted, ['1 -3 2', 'CtrlC']);
      await expectEnd(interrupted, 130);
      assert.strictEqual(await hiddenOf(interrupted, '#link'), true);
      await interrupted.close();
    });

test('a link opens the equation without the server, once the page has been loaded', async () => {
  const own = await serveFolder(SITE);
  const page = await openPage(czech, own.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await eventually(
      'the service worker in control',
      () => page.evaluate(() => navigator.serviceWorker.controller !== null), true);
  own.stop();
  await page.goto(own.url + '#1 -3 2');
  await page.reload();
  await expectScreen(page, ANSWERED);
  await page.close();
});
