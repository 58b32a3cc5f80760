// The Linux reference for the page's screens: the host build's kvadrat in a
// tmux pane of the page's own rows and columns, the page's keys typed, and
// the pane's screen and the program's exit status read again until they are
// as expected.
'use strict';

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {PROMPT, KEYS, eventually} = require('./browser.js');

// Each screen is made by a tmux server of its own.
let servers = 0;

/* Types steps into the Linux build (program) in a pane of size ({columns,
   rows}) and waits until the pane shows expected: {lines, status}, the lines
   as view shows them, the status null while the program still runs.

   The shell that tmux starts the program in writes the status to a file: tmux
   does not always learn how a pane's program ended, and when an interrupt key
   ends the shell with the program it may never learn it. So the shell ignores
   the interrupt and quit keys, and gives the program their default actions
   back (whatever it inherited itself, a background job ignores them); the
   status of a program ended by a signal is then 128 and the signal's number.
   The status counts once the pane is dead too: its terminal has given its
   last bytes. */
async function expectLinuxScreen(
    program, steps, {columns, rows}, expected, view = (lines) => lines) {
  const server = 'kvadrat-test-' + process.pid + '-' + servers++;
  const tmux = (...words) =>
      execFileSync('tmux', ['-L', server, '-f', '/dev/null', ...words], {encoding: 'utf8'});
  const statusFile = path.join(os.tmpdir(), server + '.status');
  fs.rmSync(statusFile, {force: true});
  tmux(
      'new-session', '-d', '-s', 'kvadrat', '-x', String(columns), '-y', String(rows),
      `trap '' INT QUIT; env --default-signal=INT,QUIT '${program}'; ` +
          `echo $? >'${statusFile}'`);
  try {
    tmux('set-option', '-t', 'kvadrat', 'remain-on-exit', 'on');
    // With the history: a pane whose program has ended may scroll by a line.
    const capture = () => tmux('capture-pane', '-p', '-S', '-', '-t', 'kvadrat').split('\n');
    await eventually('the prompt in tmux', () => capture()[0], (line) => line.startsWith(PROMPT));
    for (const step of steps) {
      if (step.until !== undefined) {
        await eventually(
            '"' + step.until + '" in tmux', capture,
            (lines) => lines.some((line) => line.trimEnd() === step.until));
        continue;
      }
      const text = step.paste !== undefined ? step.paste : step;
      const words = KEYS[step] ? KEYS[step].tmux : ['-l', '--', text];
      tmux('send-keys', '-t', 'kvadrat', ...words);
    }
    const screen = () => {
      const lines = capture()
                        .map((line) => line.trimEnd())
                        .filter((line) => !line.startsWith('Pane is dead'));
      while (lines.length && lines[lines.length - 1] === '') lines.pop();
      return lines;
    };
    const status = () => {
      const dead = tmux('display-message', '-p', '-t', 'kvadrat', '#{pane_dead}').trim() === '1';
      const written =
          dead && fs.existsSync(statusFile) && fs.readFileSync(statusFile, 'utf8').trim();
      return written ? Number(written) : null;
    };
    return await eventually(
        'the screen in tmux', () => ({lines: view(screen()), status: status()}), expected);
  } finally {
    tmux('kill-server');
    fs.rmSync(statusFile, {force: true});
  }
}

module.exports = {expectLinuxScreen};
