// The page as a blind user hears it: Orca with Firefox and with Chromium
// (screen_reader.js), keys typed on the X display. For an answer, a report
// line and an escaped failure, every line of the dialogue and the end are
// spoken once each, in the order the program wrote them; each run after the
// first is started with "Spustit znovu" from the keyboard, and its keys reach
// the program. KVADRAT_SCREEN_READER_BROWSER=firefox or chromium runs one
// pair (make test-web runs each as a test of its own); without it, both.
// Needs the web build (build-web/site/); `make test-web` makes and runs it.
'use strict';

const assert = require('node:assert');
const path = require('node:path');
const {test, before, after} = require('node:test');
const {serveFolder} = require('./browser.js');
const {PROMPT} = require('./typed_cases.js');
const {
  BROWSERS,
  startScreenReader,
  typeKeys,
  pressKey,
  normalized,
  dialogueIn,
  waitForSpeech,
  expectDialogue,
} = require('./screen_reader.js');

const ROOT = path.resolve(__dirname, '../..');
const SITE = path.resolve(ROOT, process.env.KVADRAT_WEB_BUILD || 'build-web', 'site');
const TRANSCRIPT = 'Přepis terminálu';  // the log's name, which Firefox has Orca say
const TYPED = 'Napsáno: ';
const AGAIN = 'Spustit znovu';
const end = (exitStatus) => 'Program skončil s návratovým kódem ' + exitStatus + '.';
// The end in words, and the picture's description of a solved equation,
// after the end.
const OVERFLOW = 'Výpočet přetekl: číslo bylo větší, než aritmetika programu pojme.';

// Each case: the lines typed, each once all spoken before it has been, and
// what is spoken from the prompt on.
const CASES = [
  {
    what: 'an answer',
    typed: ['1 -3 2', ''],
    spoken: [
      PROMPT, TYPED + '1 -3 2', 'x1 = 2.000', 'x2 = 1.000', TYPED, end(0),
      'Rovnice je vyřešena: dva reálné kořeny.',
      // The picture's description, its x² as Orca sends it to speech: x2.
      'Parabola y = 1·x2 − 3·x + 2, otevřená nahoru, protíná osu x v bodech x = 2 a x = 1; ' +
          'vrchol má v bodě [1,5; −0,25].'
    ],
  },
  {
    what: 'a report line',
    typed: ['1 1e200 1'],
    spoken: [PROMPT, TYPED + '1 1e200 1', 'EOverflow: Floating point overflow', end(0), OVERFLOW],
  },
  {
    what: 'an escaped failure',
    typed: ['x 1e400 1'],
    spoken: [
      PROMPT, TYPED + 'x 1e400 1', 'EOverflow: Floating point overflow',
      'Chybový výstup: Exception EInOutError in module kvadrat at XXXXXXXX.',
      'Chybový výstup: Invalid numeric input.', 'Chybový výstup:', end(1),
      OVERFLOW + ' Chybu EInOutError program nemohl ohlásit na standardním výstupu; ukázal ji ' +
          'na chybovém výstupu. Program nepřečetl číslo. Nejspíš kvůli znaku, který do čísla ' +
          'nepatří.'
    ],
  },
];
const LINES = [...new Set(CASES.flatMap(({spoken}) => spoken))];

let site;
before(async () => {
  site = await serveFolder(SITE);
});
after(() => site.stop());

// Runs a case from its prompt on; resolves when all of it has been spoken.
async function dialogue(session, {typed, spoken}, since) {
  let heard = 0;  // lines of spoken before the next line typed
  for (const line of typed) {
    heard = spoken.indexOf(TYPED + line, heard);
    await expectDialogue(session, spoken.slice(0, heard), LINES, TRANSCRIPT, since);
    await typeKeys(session, line);
    await pressKey(session, 'Return');
    heard += 1;
  }
  await expectDialogue(session, spoken, LINES, TRANSCRIPT, since);
}

const chosen = process.env.KVADRAT_SCREEN_READER_BROWSER;
for (const browser of Object.keys(BROWSERS).filter((name) => !chosen || name === chosen)) {
  test(
      'Orca with ' + browser + ': each line spoken once, in order, and again after a rerun',
      async (t) => {
        const session = await startScreenReader(browser, site.url);
        t.after(() => session.stop());
        const marks = [];
        for (const [index, example] of CASES.entries()) {
          if (index > 0) {
            // Tab leaves the terminal of an ended program for the button.
            const since = session.spoken().length;
            await pressKey(session, 'Tab');
            await waitForSpeech(
                session, 'the button ' + AGAIN,
                (utterances) => utterances.some((text) => text.includes(AGAIN)), since);
            await pressKey(session, 'Return');
          }
          marks.push(session.spoken().length);
          try {
            await dialogue(session, example, marks[index]);
          } catch (error) {
            error.message = example.what + ': ' + error.message;
            throw error;
          }
        }
        // Nothing of a run was spoken again later, up to the next run.
        const utterances = session.spoken();
        for (const [index, example] of CASES.entries()) {
          const window = utterances.slice(marks[index], marks[index + 1]);
          assert.deepStrictEqual(
              dialogueIn(window, LINES, TRANSCRIPT), example.spoken.map(normalized),
              example.what + ': spoken again before the next run');
        }
      });
}
