// What a screen reader reads of the terminal: a log (role="log") that gets a
// line for each line the program writes, for its prompt once it waits for
// input, and for each line typed, so that each is announced as it comes. The
// terminal's own rows are hidden from it: they hold the same text cut at the
// screen's width, and change under the cursor as keys are typed.
import {shown} from './line_discipline.js';

const STANDARD_ERROR = 'Chybový výstup: ';
const TYPED = 'Napsáno: ';
const END_OF_INPUT = 'Konec vstupu';

export class Transcript {
  constructor(element) {
    this.element = element;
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
    for (const line of lines) this.add(line.replace(/\r$/, ''), stream);
  }

  // The program waits for input: what it wrote of the current line, its
  // prompt, is read out now.
  waiting() {
    if (this.unfinished.output === '') return;
    this.add(this.unfinished.output, 'output');
    this.unfinished.output = '';
  }

  // A line handed over to the program, as the terminal showed it.
  typed(text) {
    const line = [...text.replace(/\r\n$/, '')].map((c) => c === '\t' ? ' ' : shown(c)).join('');
    this.add(text === '' ? END_OF_INPUT : TYPED + line);
  }

  add(text, stream) {
    const entry = document.createElement('p');
    entry.textContent = (stream === 'error' ? STANDARD_ERROR : '') + text;
    this.element.append(entry);
  }
}
