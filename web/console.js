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
//
// The page's own texts are Czech or English (language.js); what the program
// writes stays as it is, in Czech. An address with a line in its fragment
// types that line for the program as a paste (link.js), and once the program
// has answered a line the page offers the link that types it.
import {FitAddon} from '@xterm/addon-fit';
import {Terminal} from '@xterm/xterm';

import {endWords} from './end_words.js';
import {decide, START, TERMINAL} from './key_policy.js';
import {LineDiscipline, unicodeWidths} from './line_discipline.js';
import {fragmentOfLine, lineOfFragment} from './link.js';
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
const LANGUAGE_EVENT = 'kvadrat-language';  // language.js's
const PROGRAM_LANGUAGE = 'cs';
const SVG = 'http://www.w3.org/2000/svg';

// What the program calls (Module.console) and what the keyboard feeds.
class TerminalConsole {
  // onRead() is called at each of the program's reads, before it waits.
  constructor(terminal, transcript, {onInterrupt, onRead}) {
    this.terminal = terminal;
    this.transcript = transcript;
    this.onRead = onRead;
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
    this.onRead();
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
const share = document.getElementById('share');
const link = document.getElementById('link');
const copyLink = document.getElementById('copy-link');
const copyDialogue = document.getElementById('copy-dialogue');
const copied = document.getElementById('copied');
const texts = JSON.parse(document.getElementById('texts').textContent);
const language = () => document.documentElement.lang;
const words = () => texts[language()];
const transcript = new Transcript(document.getElementById('transcript'), words);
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
// The terminal shows what the program writes: its language is the
// program's, its input's label the page's.
terminal.element.lang = PROGRAM_LANGUAGE;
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

// The status line: a text of texts.json and what fills its {names}, with the
// end in words once the run has ended; shown again in the other language when
// it changes.
let statusShown = {name: 'loading', values: {}, end: null};
function statusText() {
  const {name, values} = statusShown;
  return words()[name].replace(/\{(\w+)\}/g, (whole, key) => values[key]);
}
function endText() {
  return statusShown.end ? endWords(statusShown.end, language()) : '';
}
function showStatus(name, values = {}, outcome = null) {
  statusShown = {name, values, end: outcome};
  const end = endText();
  status.textContent = statusText() + (end ? ' ' + end : '');
  status.lang = language();
}
delete status.dataset.text;  // the status is this module's from now on

// The picture of the run's outcome under the terminal: the SVG and its
// description, the reason there is none, or nothing.
let pictured = {};
function showPicture(outcome) {
  pictured = outcome;
  const shown = pictureOfRun(outcome, language());
  figure.hidden = !shown;
  drawing.replaceChildren();
  drawing.style.display = shown && shown.elements ? '' : 'none';
  caption.textContent = shown ? shown.description || shown.reason : '';
  caption.lang = language();
  if (!shown || !shown.elements) return;
  for (const {name, attributes, text: content} of shown.elements) {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (content !== undefined) element.textContent = content;
    drawing.append(element);
  }
}

// The page's texts that are not in its HTML, in the language switched to.
function showWords() {
  terminal.textarea.setAttribute('aria-label', words().terminalInput);
  terminal.textarea.lang = language();
  showStatus(statusShown.name, statusShown.values, statusShown.end);
  showPicture(pictured);
  copied.textContent = '';
}
showWords();
document.addEventListener(LANGUAGE_EVENT, showWords);

// The end is told in one entry of the transcript, after the program's last
// lines: the exit status, the end in words, and for a solved equation the
// picture's description, so that a screen reader's user hears what the
// picture shows without looking for it.
function ended(exitStatus, how = 'ended') {
  session.ended = true;
  // The cursor no longer stands where the program would read.
  terminal.write(HIDE_CURSOR);
  showStatus(how, {status: exitStatus},
             {...session.outcome, interrupted: session.interrupted, typed: session.typed || ''});
  showPicture(session.outcome);
  transcript.said(statusText());
  const end = endText();
  if (end) transcript.said(end);
  if (!figure.hidden && !session.interrupted) transcript.said(caption.textContent);
  offerAgain(true);
  share.hidden = false;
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

// The line that gives the program its coefficients, once the program has
// answered it: what the link to the equation types.
function answered(line) {
  const address = location.href.replace(/#.*$/, '') + fragmentOfLine(line);
  link.href = address;
  link.hidden = false;
  copyLink.hidden = false;
  share.hidden = false;
}

// typing: a line to type as a paste once the program waits for it, or null.
function run(wasmBinary, typing = null) {
  // A run that a link replaces is left as an interrupted one is: its waiting
  // read is never answered, and nothing it would still write shows.
  if (session) session.interrupted = true;
  terminal.reset();
  terminal.write(REVERSE_WRAPAROUND);
  transcript.clear();
  let reads = 0;
  let offered = false;
  // The program has answered its first line once it reads again with all
  // of it read, or ends.
  const offer = () => {
    const line = (terminalConsole.typed || '').replace(/\r\n$/, '');
    if (offered || line === '') return;
    offered = true;
    answered(line);
  };
  const terminalConsole = new TerminalConsole(terminal, transcript, {
    onInterrupt: (exitStatus) => ended(exitStatus, 'interrupted'),
    onRead: () => {
      reads += 1;
      if (reads === 1 && typing !== null) {
        // As a paste, after the prompt: the same path, the same line discipline.
        queueMicrotask(() => {
          if (session !== terminalConsole) return;
          terminal.paste(typing);
          terminalConsole.type('\r');
        });
      }
      if (terminalConsole.handedOver.length === 0) offer();
    },
  });
  session = terminalConsole;
  showStatus('running');
  showPicture({});
  share.hidden = true;
  link.hidden = true;
  copyLink.hidden = true;
  copied.textContent = '';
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
    onEnd: (exitStatus) => {
      if (terminalConsole.interrupted) return;
      offer();
      ended(exitStatus);
    },
  });
}

// The dialogue as the terminal shows it, its wrapped rows joined into the
// lines they are, without the blank rows under it.
function dialogueText() {
  const buffer = terminal.buffer.active;
  const lines = [];
  for (let row = 0; row < buffer.length; row++) {
    const line = buffer.getLine(row);
    const text = line.translateToString(true);
    if (line.isWrapped && lines.length) {
      lines[lines.length - 1] += text;
    } else {
      lines.push(text);
    }
  }
  while (lines.length && lines.at(-1) === '') lines.pop();
  return lines.join('\n') + '\n';
}

function copy(text) {
  navigator.clipboard.writeText(text).then(
      () => copied.textContent = words().copied, () => copied.textContent = words().notCopied);
}
copyLink.addEventListener('click', () => copy(link.href));
copyDialogue.addEventListener('click', () => copy(dialogueText()));

// The module, fetched once by the page's head, is run as often as asked.
window.kvadratModule
    .then((response) => {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    })
    .then((wasmBinary) => {
      again.addEventListener('click', () => run(wasmBinary));
      // A link followed on the open page types its line in a new run, as
      // the same link opened anew does.
      window.addEventListener('hashchange', () => run(wasmBinary, lineOfFragment(location.hash)));
      // The offered link is the address itself when the page was opened
      // with it: following it changes no fragment, and types it all the same.
      link.addEventListener('click', (event) => {
        if (link.href !== location.href) return;
        event.preventDefault();
        run(wasmBinary, lineOfFragment(location.hash));
      });
      run(wasmBinary, lineOfFragment(location.hash));
    })
    .catch((error) => {
      showStatus('loadFailed', {error: error.message});
      transcript.said(statusText());
    });

// Offline: the service worker keeps the page's files once it has loaded.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service_worker.js').catch(() => {});
  });
}
