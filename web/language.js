// The page's language: Czech or English. The visitor's own choice, kept in
// the browser's storage, comes first; else the first of the browser's
// languages that is Czech, Slovak or English decides, Slovak reading as
// Czech (the two are read across each other, and the program itself speaks
// Czech); a browser with none of them gets English.
//
// The page's texts (texts.json, and keys.json's key help) are in the page,
// and this file is the page's first script, inline at the end of its body:
// the texts are in the chosen language before the page is first drawn. A
// change of language is announced to the page's modules as the event
// LANGUAGE_EVENT on the document, with the language as its detail.
export const LANGUAGES = ['cs', 'en'];
export const STORAGE_KEY = 'kvadrat-language';
export const LANGUAGE_EVENT = 'kvadrat-language';

const AS_CZECH = ['cs', 'sk'];

// browserLanguages: navigator.languages (BCP 47 tags, the preferred first);
// stored: what the visitor chose before, or null.
export function chooseLanguage(browserLanguages, stored) {
  if (LANGUAGES.includes(stored)) return stored;
  for (const tag of browserLanguages || []) {
    const primary = String(tag).toLowerCase().split('-')[0];
    if (AS_CZECH.includes(primary)) return 'cs';
    if (primary === 'en') return 'en';
  }
  return 'en';
}

// The storage may be refused, even its name (a browser's privacy setting, a
// page from a file): the choice is then kept for the page's lifetime alone.
function storedLanguage(window) {
  try {
    return window.localStorage.getItem(STORAGE_KEY);
  } catch {
    return null;
  }
}

function keepLanguage(window, language) {
  try {
    window.localStorage.setItem(STORAGE_KEY, language);
  } catch {
    // kept for this page alone
  }
}

// Each element with data-text gets that text, each with data-label that
// aria-label, and each its lang; the switch names the other language in that
// language.
function showLanguage(document, texts, language) {
  const own = texts[language];
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = own[element.dataset.text];
    element.lang = language;
  }
  for (const element of document.querySelectorAll('[data-label]')) {
    element.setAttribute('aria-label', own[element.dataset.label]);
    element.lang = language;
  }
  const other = LANGUAGES.find((each) => each !== language);
  const languageSwitch = document.getElementById('language');
  languageSwitch.textContent = own.otherLanguage;
  languageSwitch.lang = other;
}

// The texts of texts.json with keys.json's: keyN and keyHelpN for the Nth key
// and what it does.
export function textsOf(document) {
  const texts = JSON.parse(document.getElementById('texts').textContent);
  const keys = JSON.parse(document.getElementById('keys').textContent);
  for (const language of LANGUAGES) {
    keys.forEach((key, index) => {
      texts[language]['key' + index] = key[language][0];
      texts[language]['keyHelp' + index] = key[language][1].replace(/\n/g, ' ');
    });
  }
  return texts;
}

// The language chosen and shown, and the switch to the other one, which
// applies at once and is kept.
export function startLanguage(window) {
  const {document, navigator, location} = window;
  const texts = textsOf(document);
  let language = chooseLanguage(navigator.languages, storedLanguage(window));
  // A browser runs no module of a page opened as a file: say how to serve it.
  if (location.protocol === 'file:') document.getElementById('status').dataset.text = 'fromFile';
  showLanguage(document, texts, language);
  document.getElementById('language').addEventListener('click', () => {
    language = LANGUAGES.find((each) => each !== language);
    keepLanguage(window, language);
    showLanguage(document, texts, language);
    document.dispatchEvent(new window.CustomEvent(LANGUAGE_EVENT, {detail: language}));
  });
}
