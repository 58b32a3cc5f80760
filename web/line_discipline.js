// A terminal's line discipline in canonical mode, as the page's console runs
// it between the keyboard and the program. Typed characters are echoed and
// gathered into a line, which the program gets when Enter is pressed, with
// the line end CR LF, as a console gives it. The editing keys work on the
// line not yet handed over: Backspace takes back one character (a code
// point, as many columns as its echo took), Ctrl+U the whole line, Ctrl+W
// the last word. Ctrl+D hands over the line without a line end, and on an
// empty line ends the input (that read gets no bytes). Every other character
// goes into the line.
//
// What arrives at once (a key, a paste) is taken whole, as a terminal takes
// the bytes it receives together: its echo is shown and its lines handed over
// at its end. Ctrl+C interrupts the program when it arrives: what was typed
// and not yet read is dropped, with the echo of what arrived with it not yet
// shown, and ^C is shown; the rest of what arrived with it is still echoed,
// but nothing more reaches the program, and nothing typed later is taken.
//
// A control character is echoed as a terminal shows it (^ and a letter for
// C0 and DEL, nothing for C1), so that nothing typed or pasted reaches the
// screen as a control sequence; a Tab is echoed as blanks up to the next tab
// stop, as a terminal that expands tabs does, so that a Tab at the right
// margin wraps like any other echo and is taken back like it.
//
// It knows nothing of the page: the program's output is passed through it to
// follow the cursor's column, and what to show, what to hand over and an
// interrupt leave through the callbacks it is made with.
import {eastAsianWidth} from 'get-east-asian-width';

const TAB_WIDTH = 8;
const INTERRUPT = '\x03';               // Ctrl+C
const END_OF_FILE = '\x04';             // Ctrl+D
const KILL = '\x15';                    // Ctrl+U
const WORD_ERASE = '\x17';              // Ctrl+W
const ERASE = new Set(['\x7f', '\b']);  // Backspace, Ctrl+Backspace
const ENTER = new Set(['\r', '\n']);
const LINE_END = '\r\n';

// The columns a code point takes on the screen: none for a combining mark,
// an invisible format character or a control character, two for a wide or
// fullwidth one. The page's terminal is given the same widths (see
// unicodeWidths), so that an erased character takes back what it took.
export function columnsOf(codePoint) {
  if (codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0)) return 0;
  if (ZERO_WIDTH.test(String.fromCodePoint(codePoint))) return 0;
  return eastAsianWidth(codePoint);
}
const ZERO_WIDTH = /^[\p{Mn}\p{Me}\p{Cf}\u1160-\u11ff]$/u;

// What the screen shows for a typed character other than a Tab.
export function shown(character) {
  const code = character.codePointAt(0);
  if (code < 0x20 || code === 0x7f) return '^' + String.fromCharCode(code ^ 0x40);
  if (code >= 0x80 && code < 0xa0) return '';            // C1: shown as nothing
  if (code >= 0xd800 && code < 0xe000) return '\ufffd';  // half a surrogate pair
  return character;
}

// The cursor's column after text is shown from column, counted from the line's
// start as a line discipline counts it, with no regard to the screen's width.
function columnAfter(column, text) {
  for (const character of text) {
    const code = character.codePointAt(0);
    if (code === 0x0d) {
      column = 0;
    } else if (code === 0x08) {
      column = Math.max(0, column - 1);
    } else if (code === 0x09) {
      column += TAB_WIDTH - (column % TAB_WIDTH);
    } else {
      column += columnsOf(code);
    }
  }
  return column;
}

// The echo of a character typed at column.
function echoOf(character, column) {
  if (character === '\t') return ' '.repeat(TAB_WIDTH - (column % TAB_WIDTH));
  return shown(character);
}

// A word, for Ctrl+W: letters, digits and the underscore; what stands after
// the last word is erased with it.
const WORD = /^[\p{L}\p{N}_]$/u;

export class LineDiscipline {
  // echo(text) shows text; handOver(text) gives the program a line (or, when
  // empty, the end of the input); interrupt() ends the program's run, after
  // the echo of what arrived with the Ctrl+C.
  constructor({echo, handOver, interrupt}) {
    this.echo = echo;
    this.handOverLine = handOver;
    this.interrupt = interrupt;
    this.line = [];       // the characters typed since the last hand-over
    this.column = 0;      // the cursor's column
    this.lineColumn = 0;  // the column where the typed line began
    this.interrupted = false;
    this.echoed = '';  // the echo of what arrives, until it has all arrived
    this.lines = [];   // the lines it completes, likewise
  }

  // The program's output, as text, on its way to the screen.
  written(text) { this.column = columnAfter(this.column, text); }

  // Typed or pasted characters, arrived together.
  type(text) {
    if (this.interrupted) return;
    const shownColumn = this.column;
    for (const character of text) {
      if (ENTER.has(character)) {
        this.show(LINE_END);
        this.handOver(LINE_END);
      } else if (ERASE.has(character)) {
        this.eraseLast();
      } else if (character === KILL) {
        while (this.line.length) this.eraseLast();
      } else if (character === WORD_ERASE) {
        this.eraseWord();
      } else if (character === END_OF_FILE) {
        this.handOver('');
      } else if (character === INTERRUPT) {
        this.line = [];
        this.lines = [];
        this.echoed = '';
        this.column = shownColumn;
        this.show('^C');
        this.interrupted = true;
      } else {
        if (this.line.length === 0) this.lineColumn = this.column;
        this.line.push(character);
        this.show(echoOf(character, this.column));
      }
    }
    const echoed = this.echoed;
    const lines = this.lines;
    this.echoed = '';
    this.lines = [];
    if (echoed) this.echo(echoed);
    if (this.interrupted) {
      this.interrupt();
    } else {
      for (const line of lines) this.handOverLine(line);
    }
  }

  show(text) {
    this.echoed += text;
    this.written(text);
  }

  handOver(lineEnd) {
    const text = this.line.join('') + lineEnd;
    this.line = [];
    if (!this.interrupted) this.lines.push(text);
  }

  eraseLast() {
    if (this.line.length === 0) return;
    this.line.pop();
    this.show('\b \b'.repeat(this.column - this.columnAfterLine()));
  }

  // What stands after the last word, then the word.
  eraseWord() {
    const isWord = (character) => WORD.test(character);
    while (this.line.length && !isWord(this.line.at(-1))) this.eraseLast();
    while (this.line.length && isWord(this.line.at(-1))) this.eraseLast();
  }

  // The cursor's column after the echo of the typed line.
  columnAfterLine() {
    let column = this.lineColumn;
    for (const character of this.line) column = columnAfter(column, echoOf(character, column));
    return column;
  }
}

// The widths of columnsOf for xterm.js's Unicode handling
// (terminal.unicode.register): a character of no width joins the one before
// it, which keeps its own width, as xterm.js's own tables do.
export const unicodeWidths = {
  version: 'kvadrat',
  wcwidth: columnsOf,
  charProperties(codePoint, preceding) {
    let width = columnsOf(codePoint);
    const precedingWidth = (preceding >> 1) & 3;
    const joins = width === 0 && preceding !== 0 && precedingWidth !== 0;
    if (joins) width = precedingWidth;
    return (width << 1) | (joins ? 1 : 0);
  },
};
