// The page: kvadrat's console in an xterm.js terminal. The terminal is the
// program's standard input, output and error, through a terminal's line
// discipline (line_discipline.js); standard error is written in red. A
// screen reader follows the run in a transcript (transcript.js). The
// terminal takes the columns and rows that fit in its box, 80 × 24 at most,
// and follows the box when the window changes. The program starts when the
// page loads, and can be run again once it has ended.
//
// The keys that are not the line discipline's are those of the Windows
// console, and Escape then Tab leaves the terminal (key_policy.js).
import {FitAddon} from '@xterm/addon-fit';
import {Terminal} from '@xterm/xterm';

import {endWords} from './end_words.js';
import {decide, START, TERMINAL} from './key_policy.js';
import {LineDiscipline, unicodeWidths} from './line_discipline.js';
import {pictureOfRun} from './picture.js';
import {Transcript} from './transcript.js';

const MODULE_FILE = 'kvadrat.wasm';
const INTERRUPTED_STATUS = 130;  // 128 + SIGINT, as a shell reports it
const MAX_COLUMNS = 80;
const MAX_ROWS = 24;
const RED = '\x1b[31m';
const PLAIN = '\x1b[0m';
// Backspace at a row's start goes back to the end of the row before, when
// the line wrapped there: the line discipline erases across the wrap.
const REVERSE_WRAPAROUND = '\x1b[?45h';
const HIDE_CURSOR = '\x1b[?25l';
// The terminal's font, named rather than left to the browser's default
// monospace: a monospaced font with the Czech letters that each common system
// has (Linux, macOS, Windows), the browser's own as the last resort. The
// rows and columns follow from its cell, whichever it is.
const FONT_FAMILY = '"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", Menlo, Consolas, ' +
    'monospace';
const FONT_SIZE = 15;  // px
const THEME = {
  background: '#000000',
  foreground: '#ffffff',
  red: '#ff6e6e'
};
const encoder = new TextEncoder();
// The page's texts are Czech for now.
const LANGUAGE = 'cs';
const SVG = 'http://www.w3.org/2000/svg';

// What the program calls (Module.console) and what the keyboard feeds.
class TerminalConsole {
  constructor(terminal, transcript, onInterrupt) {
    this.terminal = terminal;
    this.transcript = transcript;
    this.handedOver = [];  // byte arrays the program has not read yet
    this.waiting = null;   // the program's read in progress: {capacity, resolve}
    this.ended = false;
    this.interrupted = false;
    // What the program told of its outcome, and the first line typed.
    this.outcome = {answer: null, failures: []};
    this.typed = null;
    this.decoders = {output: new TextDecoder(), error: new TextDecoder()};
    this.discipline = new LineDiscipline({
      echo: (text) => terminal.write(text),
      handOver: (text) => {
        if (this.typed === null) this.typed = text;
        transcript.typed(text);
        this.handedOver.push(encoder.encode(text));
      },
      // The run ends here, as a program ends at its terminal's interrupt:
      // what was handed over and not read is dropped, the waiting read is
      // never answered, and nothing the program would still write shows.
      interrupt: () => {
        this.ended = true;
        this.interrupted = true;
        this.handedOver = [];
        this.waiting = null;
        onInterrupt(INTERRUPTED_STATUS);
      },
    });
  }

  read(capacity) {
    if (this.interrupted) return new Promise(() => {});
    this.transcript.waiting();
    return new Promise((resolve) => {
      this.waiting = {capacity, resolve};
      this.serve();
    });
  }

  write(bytes) {
    if (this.interrupted) return;
    this.terminal.write(bytes);
    this.followed(bytes, 'output');
  }

  writeError(bytes) {
    if (this.interrupted) return;
    this.terminal.write(RED);
    this.terminal.write(bytes);
    this.terminal.write(PLAIN);
    this.followed(bytes, 'error');
  }

  followed(bytes, stream) {
    const text = this.decoders[stream].decode(bytes, {stream: true});
    this.discipline.written(text);
    this.transcript.written(text, stream);
  }

  // xterm.js rewraps the line under the cursor when the width changes, but
  // leaves the cursor in the column it had: it goes back to the end of what
  // the line shows, where the line discipline's column puts it.
  rewrapped(columns) {
    this.terminal.write('\x1b[' + ((this.discipline.column % columns) + 1) + 'G');
  }

  type(data) {
    if (this.ended) return;
    this.discipline.type(data);
    this.serve();
  }

  // Gives the waiting read what has been handed over, at most its capacity;
  // the rest stays for the next read.
  serve() {
    if (this.interrupted || !this.waiting || this.handedOver.length === 0) return;
    const {capacity, resolve} = this.waiting;
    this.waiting = null;
    const first = this.handedOver[0];
    if (first.length <= capacity) {
      this.handedOver.shift();
      resolve(first);
    } else {
      this.handedOver[0] = first.subarray(capacity);
      resolve(first.subarray(0, capacity));
    }
  }
}

// --- The page ---------------------------------------------------------------
const box = document.getElementById('terminal');
const status = document.getElementById('status');
const again = document.getElementById('again');
const figure = document.getElementById('picture');
const drawing = document.getElementById('drawing');
const caption = document.getElementById('picture-description');
const transcript = new Transcript(document.getElementById('transcript'));
const terminal = new Terminal({
  cols: MAX_COLUMNS,
  rows: MAX_ROWS,
  // The line being typed is rewrapped too when the width changes: nothing
  // redraws it as a shell would.
  reflowCursorLine: true,
  allowProposedApi: true,  // for terminal.unicode
  fontFamily: FONT_FAMILY,
  fontSize: FONT_SIZE,
  theme: THEME,
});
terminal.unicode.register(unicodeWidths);
terminal.unicode.activeVersion = unicodeWidths.version;
const fit = new FitAddon();
terminal.loadAddon(fit);
terminal.open(box);
terminal.textarea.setAttribute('aria-label', 'Vstup programu kvadrat');
terminal.textarea.setAttribute('aria-describedby', 'terminal-help');
// The focus is in the terminal before the page has loaded, not only once the
// program starts: a screen reader told that the page has loaded while the
// focus is elsewhere starts reading the page out (Orca, in browse mode), and
// stays in browse mode when the focus comes, taking the keys typed as its own.
terminal.focus();

let session = null;
terminal.onData((data) => {
  if (session) session.type(data);
});
// Keys the terminal leaves to the browser (key_policy.js).
let keys = START;
terminal.attachCustomKeyEventHandler((event) => {
  const page = {selection: terminal.hasSelection(), running: !!session && !session.ended};
  const {to, state} = decide(event, keys, page);
  keys = state;
  return to === TERMINAL;
});

function fitToBox() {
  const size = fit.proposeDimensions();
  if (!size || !(size.cols > 0) || !(size.rows > 0)) return;
  const columns = Math.min(MAX_COLUMNS, size.cols);
  const rows = Math.min(MAX_ROWS, size.rows);
  if (columns !== terminal.cols || rows !== terminal.rows) terminal.resize(columns, rows);
}
fitToBox();  // before the first frame, which would draw 80 columns
new ResizeObserver(fitToBox).observe(box);
terminal.onResize(({cols}) => {
  if (session) session.rewrapped(cols);
});

// The picture of the run's outcome under the terminal: the SVG and its
// description, the reason there is none, or nothing.
function showPicture(outcome) {
  const shown = pictureOfRun(outcome, LANGUAGE);
  figure.hidden = !shown;
  drawing.replaceChildren();
  drawing.style.display = shown && shown.elements ? '' : 'none';
  caption.textContent = shown ? shown.description || shown.reason : '';
  if (!shown || !shown.elements) return;
  for (const {name, attributes, text: content} of shown.elements) {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (content !== undefined) element.textContent = content;
    drawing.append(element);
  }
}

function ended(exitStatus, how = '') {
  session.ended = true;
  // The cursor no longer stands where the program would read.
  terminal.write(HIDE_CURSOR);
  const words = endWords({...session.outcome, interrupted: session.interrupted,
                          typed: session.typed || ''}, LANGUAGE);
  status.textContent = 'Program skončil s návratovým kódem ' + exitStatus + how + '.' +
      (words ? ' ' + words : '');
  transcript.said(status.textContent);
  showPicture(session.outcome);
  offerAgain(true);
}

// "Spustit znovu" is offered once the program has ended. While it runs, the
// button is disabled and out of sight, but not out of the accessibility tree:
// had the focused button gone from the tree, Chromium would tell a screen
// reader so before, or about when, it tells of the focus's move to the
// terminal, and Orca, seeing the focused button vanish, moves on to the
// terminal by itself and then takes the terminal's focus as nothing new: it
// stays in browse mode, and the keys typed are its own, not the program's.
function offerAgain(offered) {
  again.disabled = !offered;
  again.classList.toggle('unseen', !offered);
}

function run(wasmBinary) {
  terminal.reset();
  terminal.write(REVERSE_WRAPAROUND);
  transcript.clear();
  const terminalConsole = new TerminalConsole(
      terminal, transcript, (exitStatus) => ended(exitStatus, ', přerušen klávesami Ctrl+C'));
  session = terminalConsole;
  status.textContent = 'Program běží.';
  showPicture({});
  terminal.focus();
  offerAgain(false);
  createKvadrat({
    wasmBinary,
    moduleName: MODULE_FILE.replace(/\.wasm$/, ''),
    console: terminalConsole,
    // The answer is drawn as soon as the program has written it; a failure
    // shown takes the picture away.
    onAnswer: (answer) => {
      if (terminalConsole.interrupted) return;
      terminalConsole.outcome.answer = answer;
      showPicture(terminalConsole.outcome);
    },
    onFailure: (failure) => {
      if (terminalConsole.interrupted) return;
      terminalConsole.outcome.failures.push(failure);
      showPicture(terminalConsole.outcome);
    },
    // The status of an interrupted run stays the interrupt's.
    onEnd: (exitStatus) => terminalConsole.interrupted || ended(exitStatus),
  });
}

// The module, fetched once by the page's head, is run as often as asked.
window.kvadratModule
    .then((response) => {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    })
    .then((wasmBinary) => {
      again.addEventListener('click', () => run(wasmBinary));
      run(wasmBinary);
    })
    .catch((error) => {
      status.textContent = 'Program se nepodařilo načíst: ' + error.message;
      transcript.said(status.textContent);
    });

// Offline: the service worker keeps the page's files once it has loaded.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service_worker.js').catch(() => {});
  });
}
