// The page's keys and the screens they leave, in one table: the page in each
// browser engine and the Linux build in tmux run each case whole (page.test.js),
// and the page's line discipline under Node.js leaves its typed line as the
// page shows it (line_discipline.test.mjs).
'use strict';

const PROMPT = 'Zadejte a,b,c:';

// A step is text to type, {paste: text} to paste with Ctrl+V, {until: line}
// to wait until the screen shows line (what the program writes) before the
// next step, or one of the keys below: what the page's terminal hands the line
// discipline for it, the page's chords, and what tmux sends for it, for the
// Linux screen. tmux writes a step's bytes to the terminal at once, as a
// paste arrives, and the terminal takes them in one pass.
const KEYS = {
  Enter: {data: '\r', page: ['Enter'], tmux: ['Enter']},
  Backspace: {data: '\x7f', page: ['Backspace'], tmux: ['BSpace']},
  // A Linux terminal stops the program at Ctrl+Z; Ctrl+V before it passes
  // byte 26 on, shown as ^Z as the page shows it.
  CtrlZ: {data: '\x1a', page: ['Control+z'], tmux: ['C-v', 'C-z']},
  CtrlD: {data: '\x04', page: ['Control+d'], tmux: ['C-d']},
  CtrlC: {data: '\x03', page: ['Control+c'], tmux: ['C-c']},
  CtrlU: {data: '\x15', page: ['Control+u'], tmux: ['C-u']},
  CtrlW: {data: '\x17', page: ['Control+w'], tmux: ['C-w']},
  Tab: {data: '\t', page: ['Tab'], tmux: ['Tab']},
};

// What the terminal hands on for a step.
function dataOf(step) {
  if (step.paste !== undefined) return step.paste;
  if (step.until !== undefined) return '';
  return KEYS[step] ? KEYS[step].data : step;
}

const ANSWER = ['x1 =    2.000', 'x2 =    1.000'];
const twos = (count) => '2'.repeat(count);

// Each case: the steps, the screen at the end (the escape text's location as
// XXXXXXXX) and the exit status; the Linux build's screen in tmux is the
// same, but for the rows named in linuxDiffers, with the reason. Steps and
// screen that depend on the terminal's width are functions of its size. The
// line discipline alone leaves the screen's first row, the typed line, or
// echo where the program writes on that row too.
const CASES = [
  {
    name: 'coefficients, Backspace, the answer and the pause',
    steps: ['1 -3 22', 'Backspace', 'Enter', 'Enter'],
    screen: [PROMPT + '1 -3 2', ...ANSWER],
    status: 0,
  },
  {
    name: 'Backspace takes a Tab back to where the cursor was',
    steps: [
      '1', 'Tab', 'Tab', 'Backspace', '-3', 'Tab', 'x', 'Backspace', 'Backspace', ' 2', 'Enter',
      'Enter'
    ],
    screen: [PROMPT + '1 -3 2', ...ANSWER],
    status: 0,
  },
  {
    name: 'a report line ends the run without the pause',
    steps: ['x 1 2', 'Enter'],
    screen: [PROMPT + 'x 1 2', 'EInOutError: Invalid numeric input'],
    status: 0,
  },
  {
    name: 'an escaped failure, with exit status 1',
    steps: ['x 1e400 1', 'Enter'],
    screen: [
      PROMPT + 'x 1e400 1', 'EOverflow: Floating point overflow',
      'Exception EInOutError in module kvadrat at XXXXXXXX.', 'Invalid numeric input.'
    ],
    status: 1,
  },
  {
    name: 'byte 26 ends the input where it stands',
    steps: ['1 2', 'CtrlZ', '3', 'Enter'],
    screen: [PROMPT + '1 2^Z3', 'x1 =    0.000', 'x2 =   -2.000'],
    status: 0,
  },
  {
    name: 'Ctrl+D on an empty line ends the input',
    steps: ['CtrlD'],
    screen: [PROMPT + 'kazde x'],
    echo: [PROMPT],
    status: 0,
  },
  {
    name: 'Ctrl+C interrupts the program',
    steps: ['1 2', 'CtrlC'],
    screen: [PROMPT + '1 2^C'],
    status: 130,
  },
  // A terminal takes Ctrl+C when it arrives: it drops what was typed and not
  // yet read, lines too, with the echo of what arrived with it and was not
  // yet shown, and echoes ^C; the program ends at the interrupt.
  {
    // Linux wakes the waiting read at the first line's end, while it takes
    // the rest of the paste: only the read's wake-up, far longer than two
    // bytes take, puts the Ctrl+C first (in every run tried, under load too).
    name: 'a pasted line, the pause\'s line and Ctrl+C: nothing reaches the program',
    steps: [{paste: '1 -3 2\n\n\x03'}],
    screen: [PROMPT + '^C'],
    status: 130,
  },
  {
    name: 'Ctrl+C at the pause after the answer',
    steps: ['1 -3 2', 'Enter', {until: ANSWER[1]}, 'CtrlC'],
    screen: [PROMPT + '1 -3 2', ...ANSWER, '^C'],
    echo: [PROMPT + '1 -3 2', '^C'],
    status: 130,
  },
  {
    // What follows the Ctrl+C is still echoed, but reaches nothing.
    name: 'Ctrl+C in the middle of a pasted line',
    steps: ['1', {paste: ' -3\x03 2\n\n'}],
    screen: [PROMPT + '1^C 2'],
    status: 130,
  },
  {
    name: 'Ctrl+U erases the line',
    steps: ['9 9\t9', 'CtrlU', '1 -3 2', 'Enter', 'Enter'],
    screen: [PROMPT + '1 -3 2', ...ANSWER],
    status: 0,
  },
  {
    name: 'Ctrl+W erases the last word',
    steps: ['1 -3 2 77', 'CtrlW', 'CtrlW', '5', 'Enter', 'Enter'],
    screen: [PROMPT + '1 -3 5', 'x1 =    1.500 + i   1.658', 'x2 =    1.500 - i   1.658'],
    status: 0,
  },
  {
    // The line wraps after a row; the Backspaces take back more than the
    // second row holds, and what is left ends a column before the margin.
    name: 'Backspace goes back across the wrap',
    steps: ({columns}) =>
        [twos(columns + 20), ...Array(40).fill('Backspace'), ' 0 -8', 'Enter', 'Enter'],
    screen:
        ({columns}) => [PROMPT + twos(columns - 20) + ' 0 -8', 'x1 =    0.000', 'x2 =   -0.000'],
    status: 0,
  },
  {
    name: 'pasted C1 controls are shown as nothing and take no effect',
    steps: ['1 -3 2 ', {paste: '\u009b2J\u009b31mred \u009dnote'}, 'Enter', 'Enter'],
    screen: [PROMPT + '1 -3 2 2J31mred note', ...ANSWER],
    status: 0,
  },
  {
    name: 'Backspace takes back a pasted character beyond the BMP',
    steps: ['1 ', {paste: '\u{1d465}'}, 'Backspace', '-3 2', 'Enter', 'Enter'],
    screen: [PROMPT + '1 -3 2', ...ANSWER],
    status: 0,
  },
  {
    name: 'Backspace takes back a pasted wide character',
    steps: ['1 ', {paste: '\u{1f600}'}, 'Backspace', '-3 2', 'Enter', 'Enter'],
    screen: [PROMPT + '1 -3 2', ...ANSWER],
    status: 0,
    // A Linux terminal takes back one column of the two: its line discipline
    // knows no widths.
    linuxDiffers: [0],
  },
];

// A case's steps and screens for a terminal of size ({columns, rows}).
function sizedCase({steps, screen, echo = null, ...rest}, size) {
  const sized = (field) => typeof field === 'function' ? field(size) : field;
  const lines = sized(screen);
  return {
    ...rest,
    steps: sized(steps),
    screen: lines,
    echo: echo ? sized(echo) : lines.slice(0, 1)
  };
}

module.exports = {
  PROMPT,
  KEYS,
  ANSWER,
  CASES,
  dataOf,
  sizedCase
};
