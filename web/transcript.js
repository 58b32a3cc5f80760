// What a screen reader reads of the terminal: a log (role="log") that gets a
// line for each line the program writes, for its prompt once it waits for
// input, and for each line typed, so that each is announced as it comes. The
// terminal's own rows are hidden from it: they hold the same text cut at the
// screen's width, and change under the cursor as keys are typed.
import {shown} from './line_discipline.js';

const PROGRAM_LANGUAGE = 'cs';

export class Transcript {
  // labels() gives the page's labels in its language (standardError, typed,
  // endOfInput) when an entry is added.
  constructor(element, labels) {
    this.element = element;
    this.labels = labels;
    this.unfinished = {output: '', error: ''};  // each stream's line not yet ended
  }

  clear() {
    this.element.replaceChildren();
    this.unfinished = {output: '', error: ''};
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

  // Each entry is one text, so that it is read, and announced, as one.
  add(text, language) {
    const entry = document.createElement('p');
    entry.lang = language;
    entry.textContent = text;
    this.element.append(entry);
  }
}
