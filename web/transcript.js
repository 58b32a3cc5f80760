// What a screen reader reads of the terminal: a log (role="log") that gets
// the lines the program writes, its prompt once it waits for input, each line
// typed, and the end of the run, so that each is announced as it comes. The
// terminal's own rows are hidden from it: they hold the same text cut at the
// screen's width, and change under the cursor as keys are typed.
//
// A screen reader is told of each addition to the log as an event of its
// own, and takes events that come close together badly: Orca passes over an
// addition when another to the same log follows before it has handled the
// first (Firefox), and handles additions that arrive at once in an order of
// its own (Chromium). So the lines that come together (a typed line, what the
// program writes in answer, its next prompt or its end) are added as one
// entry, once the task that brought them is over, and are spoken whole, in
// order. The end is the entry's last line, not a live region of its own whose
// announcement could come first. An entry is a paragraph of one span per
// line with a blank between them, not a line break: speech-dispatcher mangles
// a text of several lines when it comes in more than one read (it repeats the
// lines after the first, and bits of its own markup).
import {shown} from './line_discipline.js';

const PROGRAM_LANGUAGE = 'cs';

export class Transcript {
  // labels() gives the page's labels in its language (standardError, typed,
  // endOfInput) when an entry is added.
  constructor(element, labels) {
    this.element = element;
    this.labels = labels;
    this.unfinished = {output: '', error: ''};  // each stream's line not yet ended
    this.coming = [];  // lines of the entry to be added at the end of the task
  }

  clear() {
    this.element.replaceChildren();
    this.unfinished = {output: '', error: ''};
    this.coming = [];
  }

  // Text the program wrote on standard output, or on standard error.
  written(text, stream = 'output') {
    const lines = (this.unfinished[stream] + text).split('\n');
    this.unfinished[stream] = lines.pop();
    for (const line of lines) this.addWritten(line.replace(/\r$/, ''), stream);
  }

  // The program waits for input: what it wrote of the current line, its
  // prompt, is read out now.
  waiting() {
    if (this.unfinished.output === '') return;
    this.addWritten(this.unfinished.output, 'output');
    this.unfinished.output = '';
  }

  // A line handed over to the program, as the terminal showed it.
  typed(text) {
    const line = [...text.replace(/\r\n$/, '')].map((c) => c === '\t' ? ' ' : shown(c)).join('');
    const {typed, endOfInput} = this.labels();
    this.add(text === '' ? endOfInput : typed + line, document.documentElement.lang);
  }

  // What the page says of the run (its end), after the program's lines, in
  // the page's language.
  said(text) { this.add(text, document.documentElement.lang); }

  // A line the program wrote: on standard output its dialogue, in Czech; on
  // standard error a failure's text, after its label in the page's language
  // (the texts are the runtime's English names, read in one with the label).
  addWritten(text, stream) {
    if (stream === 'error') {
      this.add(this.labels().standardError + text, document.documentElement.lang);
    } else {
      this.add(text, PROGRAM_LANGUAGE);
    }
  }

  add(text, language) {
    if (this.coming.length === 0) setTimeout(() => this.addEntry());
    this.coming.push({text, language});
  }

  // Each line keeps its own language; the entry takes the page's.
  addEntry() {
    if (this.coming.length === 0) return;  // cleared since
    const entry = document.createElement('p');
    entry.lang = document.documentElement.lang;
    this.coming.forEach(({text, language}, index) => {
      const span = document.createElement('span');
      span.lang = language;
      span.textContent = text;
      entry.append(...(index > 0 ? [' ', span] : [span]));
    });
    this.coming = [];
    this.element.append(entry);
  }
}
