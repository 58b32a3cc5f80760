// The page's choice of language (web/language.js) under Node.js: the
// browser's languages and the visitor's stored choice, and the language the
// page is shown in.
import assert from 'node:assert';
import fs from 'node:fs';
import {test} from 'node:test';

import {chooseLanguage, LANGUAGES} from '../../web/language.js';

// [browser languages (navigator.languages), stored choice, language, why].
const CHOICES = [
  [['cs-CZ', 'cs', 'en'], null, 'cs', 'a Czech browser'],
  [['cs'], null, 'cs', 'the bare tag'],
  [['CS-cz'], null, 'cs', 'tags are matched whatever their case'],
  [['sk-SK', 'sk'], null, 'cs', 'Slovak reads as Czech'],
  [['en-US', 'en'], null, 'en', 'an English browser'],
  [['en-GB', 'cs'], null, 'en', 'English before Czech'],
  [['de-DE', 'cs'], null, 'cs', 'the first language of the two the page has decides'],
  [['de-DE', 'fr'], null, 'en', 'neither Czech nor English: English'],
  [[], null, 'en', 'no languages'],
  [undefined, null, 'en', 'no navigator.languages at all'],
  [['csb'], null, 'en', 'Kashubian is not Czech: the primary subtag is matched whole'],
  [['en-US'], 'cs', 'cs', 'the stored choice before the browser'],
  [['cs-CZ'], 'en', 'en', 'likewise the other way'],
  [['cs-CZ'], 'de', 'cs', 'a stored language the page does not have is passed over'],
  [['en-US'], '', 'en', 'an empty stored value likewise'],
];

test('the language from the browser\'s languages and the stored choice', () => {
  for (const [browserLanguages, stored, expected, why] of CHOICES) {
    assert.strictEqual(
        chooseLanguage(browserLanguages, stored), expected,
        why + ': ' + JSON.stringify(browserLanguages) + ', stored ' + JSON.stringify(stored));
  }
});

// Every text in both languages, each with the same {names} to fill in.
test('texts.json has each text in Czech and in English', () => {
  const texts = JSON.parse(fs.readFileSync(new URL('../../web/texts.json', import.meta.url)));
  assert.deepStrictEqual(Object.keys(texts).sort(), [...LANGUAGES].sort());
  const names = (language) => Object.keys(texts[language]).sort();
  assert.deepStrictEqual(names('en'), names('cs'));
  const fills = (text) => (text.match(/\{\w+\}/g) || []).sort();
  for (const name of names('cs')) {
    assert.ok(texts.cs[name] && texts.en[name], name + ' is empty');
    assert.deepStrictEqual(fills(texts.en[name]), fills(texts.cs[name]), name);
  }
});
