// The page's console: an xterm.js terminal that is kvadrat's standard input,
// output and error, as a terminal's line discipline makes it one. Typed keys
// are echoed at once and gathered into a line, which the program gets when
// Enter is pressed, with its line end CR LF; Backspace takes back the last
// character (a Tab as far back as it moved the cursor). Ctrl+Z is byte 26,
// shown as ^Z; Ctrl+D hands over the line typed so far without a line end, and
// on an empty line ends the input (that read gets no bytes). Ctrl+C interrupts
// the program as a terminal's interrupt key does: the run ends there, with the
// status a shell gives a program ended by that signal. Other control keys are
// passed on as their bytes and shown as ^ and a letter. Standard error is
// written in red. The program starts when the page loads, and can be run again
// once it has ended.
'use strict';

(function () {
  const kModule = 'kvadrat.wasm';
  const kRed = '\x1b[31m';
  const kPlain = '\x1b[0m';
  const kInterruptedStatus = 130;  // 128 + SIGINT, as a shell reports it
  const kTabWidth = 8;
  const encoder = new TextEncoder();

  // The cursor's column after a character is shown, counted as a terminal's
  // line discipline counts it to take back a Tab: from the left margin, with
  // no regard to the screen's width.
  function Advance(column, code) {
    if (code === 13) return 0;
    if (code === 8) return Math.max(0, column - 1);
    if (code === 9) return column - (column % kTabWidth) + kTabWidth;
    if (code < 32 || code === 127) return column;
    return column + 1;
  }

  function ColumnAfterText(column, text) {
    for (const character of text) column = Advance(column, character.codePointAt(0));
    return column;
  }

  // A UTF-8 sequence takes one column, counted at its first byte.
  function ColumnAfterBytes(column, bytes) {
    for (const byte of bytes) {
      if (byte < 0x80 || byte >= 0xc0) column = Advance(column, byte);
    }
    return column;
  }

  // How a typed character is shown: a control byte as ^ and its letter.
  function Echo(character) {
    const code = character.charCodeAt(0);
    if (character === '\t' || code >= 32) return character === '\x7f' ? '^?' : character;
    return '^' + String.fromCharCode(code + 64);
  }

  class TerminalConsole {
    constructor(terminal, onInterrupt) {
      this.terminal = terminal;
      this.onInterrupt = onInterrupt;
      this.line = [];       // the characters typed since the last hand-over
      this.handedOver = []; // byte arrays the program has not read yet
      this.waiting = null;  // the program's read in progress: {capacity, resolve}
      this.ended = false;
      this.column = 0;      // the cursor's column
      this.lineColumn = 0;  // the column where the typed line began
    }

    // --- What the program calls (Module.console) ---------------------------
    read(capacity) {
      return new Promise((resolve) => {
        this.waiting = {capacity, resolve};
        this.serve();
      });
    }

    write(bytes) {
      this.terminal.write(bytes);
      this.column = ColumnAfterBytes(this.column, bytes);
    }

    writeError(bytes) {
      this.terminal.write(kRed);
      this.write(bytes);
      this.terminal.write(kPlain);
    }

    show(text) {
      this.terminal.write(text);
      this.column = ColumnAfterText(this.column, text);
    }

    // --- The keyboard ------------------------------------------------------
    type(data) {
      if (this.ended) return;
      for (const character of data) {
        if (this.ended) return;
        this.key(character);
      }
      this.serve();
    }

    key(character) {
      switch (character) {
        case '\r':
          this.show('\r\n');
          this.handOver(this.line.join('') + '\r\n');
          break;
        case '\x7f':
        case '\b':
          this.eraseLast();
          break;
        case '\x03':
          // The waiting read is never answered: the run ends here.
          this.show('^C');
          this.ended = true;
          this.onInterrupt(kInterruptedStatus);
          break;
        case '\x04':
          if (this.line.length === 0) {
            this.handedOver.push(new Uint8Array(0));  // the end of the input
          } else {
            this.handOver(this.line.join(''));
          }
          break;
        default:
          if (this.line.length === 0) this.lineColumn = this.column;
          this.line.push(character);
          this.show(Echo(character));
      }
    }

    eraseLast() {
      const last = this.line.pop();
      if (last === undefined) return;
      if (last === '\t') {
        // A Tab leaves nothing to blank: the cursor goes back to where it was.
        const before = ColumnAfterText(this.lineColumn, this.line.map(Echo).join(''));
        this.show('\b'.repeat(this.column - before));
      } else {
        this.show('\b \b'.repeat(Echo(last).length));
      }
    }

    handOver(text) {
      this.line = [];
      this.handedOver.push(encoder.encode(text));
    }

    // Gives the waiting read what has been handed over, at most its capacity;
    // the rest stays for the next read.
    serve() {
      if (!this.waiting || this.handedOver.length === 0) return;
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

  // --- The page -------------------------------------------------------------
  const status = document.getElementById('status');
  const again = document.getElementById('again');
  const terminal = new Terminal({cols: 80, rows: 24, cursorBlink: true});
  terminal.open(document.getElementById('terminal'));
  let session = null;
  terminal.onData((data) => {
    if (session) session.type(data);
  });

  function Ended(exitStatus, how = '') {
    session.ended = true;
    status.textContent = 'Program skončil s návratovým kódem ' + exitStatus + how + '.';
    again.hidden = false;
    again.focus();
  }

  function Run(wasmBinary) {
    terminal.reset();
    session = new TerminalConsole(
        terminal, (exitStatus) => Ended(exitStatus, ', přerušen klávesami Ctrl+C'));
    status.textContent = 'Program běží.';
    again.hidden = true;
    terminal.focus();
    createKvadrat({
      wasmBinary,
      moduleName: kModule.replace(/\.wasm$/, ''),
      console: session,
      onEnd: Ended,
    });
  }

  function Failed(reason) {
    status.textContent = 'Program se nepodařilo načíst: ' + reason;
  }

  // The module is fetched once and run as often as asked.
  fetch(kModule)
    .then((response) => {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    })
    .then((wasmBinary) => {
      again.addEventListener('click', () => Run(wasmBinary));
      Run(wasmBinary);
    })
    .catch((error) => Failed(error.message));
})();
