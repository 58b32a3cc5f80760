// The page's line discipline (web/line_discipline.js) under Node.js: keys
// typed after the prompt, the lines the program is handed and the screen
// they leave, on xterm.js's own terminal (@xterm/headless) set up as the
// page sets up its own: the discipline's widths, reverse wraparound. The
// terminal is 20 columns wide, so that a line wraps after 6 typed columns;
// the page's own cases (typed_cases.js) are typed on a terminal of the
// page's largest size.
import xtermHeadless from '@xterm/headless';
import assert from 'node:assert';
import {describe, test} from 'node:test';

import {columnsOf, LineDiscipline, shown, unicodeWidths} from '../../web/line_discipline.js';

import typedCases from './typed_cases.js';

const {PROMPT, CASES, dataOf, sizedCase} = typedCases;
const SMALL = {
  columns: 20,
  rows: 6
};
const PAGE_SIZE = {
  columns: 80,
  rows: 24
};

function write(terminal, text) { return new Promise((resolve) => terminal.write(text, resolve)); }

function screenOf(terminal) {
  const buffer = terminal.buffer.active;
  const lines = [];
  for (let row = 0; row < buffer.length; ++row) {
    lines.push(buffer.getLine(row).translateToString(true).trimEnd());
  }
  while (lines.length && lines.at(-1) === '') lines.pop();
  return lines;
}

// Types each step (a string of characters, as a key or a paste gives them)
// after the prompt; returns the lines handed over, the screen, and whether
// the program was interrupted.
async function run(steps, {columns, rows} = SMALL) {
  const terminal = new xtermHeadless.Terminal({cols: columns, rows, allowProposedApi: true});
  terminal.unicode.register(unicodeWidths);
  terminal.unicode.activeVersion = unicodeWidths.version;
  await write(terminal, '\x1b[?45h');
  const handedOver = [];
  let echoed = '';
  let interrupted = false;
  const discipline = new LineDiscipline({
    echo: (text) => echoed += text,
    handOver: (text) => handedOver.push(text),
    interrupt: () => interrupted = true,
  });
  await write(terminal, PROMPT);
  discipline.written(PROMPT);
  for (const step of steps) discipline.type(step);
  await write(terminal, echoed);
  const screen = screenOf(terminal);
  terminal.dispose();
  return {handedOver, screen, interrupted};
}

const BACKSPACE = '\x7f';

describe('typed keys give the program these lines and leave this screen', () => {
  const cases = [
    {
      name: 'Enter hands over the line with CR LF',
      steps: ['1 -3 2', '\r'],
      handedOver: ['1 -3 2\r\n'],
      screen: [PROMPT + '1 -3 2']
    },
    {
      name: 'a line end pasted as LF is Enter too',
      steps: ['1\n2\r'],
      handedOver: ['1\r\n', '2\r\n'],
      screen: [PROMPT + '1', '2']
    },
    {
      name: 'Backspace takes back the last character',
      steps: ['1 22', BACKSPACE, '\r'],
      handedOver: ['1 2\r\n'],
      screen: [PROMPT + '1 2']
    },
    {
      name: 'Ctrl+Backspace (BS) is Backspace too',
      steps: ['12', '\b', '\r'],
      handedOver: ['1\r\n'],
      screen: [PROMPT + '1']
    },
    {
      name: 'Backspace on an empty line does nothing',
      steps: [BACKSPACE, BACKSPACE, '7'],
      handedOver: [],
      screen: [PROMPT + '7']
    },
    {
      name: 'Backspace takes back a character beyond the BMP as one column',
      steps: ['1𝑥', BACKSPACE, 'y'],
      handedOver: [],
      screen: [PROMPT + '1y']
    },
    {
      name: 'Backspace takes back a wide character as two columns',
      steps: ['1😀', BACKSPACE, 'y|'],
      handedOver: [],
      screen: [PROMPT + '1y|']
    },
    {
      name: 'Backspace takes a control character back with its caret',
      steps: ['1\x01', BACKSPACE, 'y'],
      handedOver: [],
      screen: [PROMPT + '1y']
    },
    {
      name: 'Backspace goes back over the wrap',
      steps: ['1234567', BACKSPACE, BACKSPACE, 'y|'],
      handedOver: [],
      screen: [PROMPT + '12345y', '|']
    },
    {
      name: 'Backspace from the last column',
      steps: ['123456', BACKSPACE, 'y|'],
      handedOver: [],
      screen: [PROMPT + '12345y', '|']
    },
    {
      name: 'twelve characters and eight Backspaces leave the first row as the line',
      steps: ['222222222222', BACKSPACE.repeat(8)],
      handedOver: [],
      screen: [PROMPT + '2222']
    },
    {
      name: 'Backspace takes a Tab back as far as it moved',
      steps: ['1\t', BACKSPACE, '2'],
      handedOver: [],
      screen: [PROMPT + '12']
    },
    {
      name: 'a Tab at the margin wraps, and is taken back over it',
      steps: ['1 -3\t', 'x', BACKSPACE, BACKSPACE, 'y|'],
      handedOver: [],
      screen: [PROMPT + '1 -3y|']
    },
    {
      name: 'a Tab is handed over as itself',
      steps: ['1\t2\r'],
      handedOver: ['1\t2\r\n'],
      screen: [PROMPT + '1 2']
    },
    {
      name: 'Ctrl+U erases the line',
      steps: ['1 -3\t2', '\x15', '4\r'],
      handedOver: ['4\r\n'],
      screen: [PROMPT + '4']
    },
    {
      name: 'Ctrl+U erases a line that wraps',
      steps: ['1234567890', '\x15', 'y'],
      handedOver: [],
      screen: [PROMPT + 'y']
    },
    {
      name: 'Ctrl+W erases the last word and what follows it',
      steps: ['1 -3 2.5 ab_c ', '\x17'],
      handedOver: [],
      screen: [PROMPT + '1 -3 2', '.5']
    },
    {
      name: 'Ctrl+W again takes the digits back to the point',
      steps: ['1 -3 2.5', '\x17'],
      handedOver: [],
      screen: [PROMPT + '1 -3 2', '.']
    },
    {
      name: 'Ctrl+W erases a word of Czech letters whole',
      steps: ['x čtyři', '\x17'],
      handedOver: [],
      screen: [PROMPT + 'x']
    },
    {
      name: 'Ctrl+Z is byte 26, shown as ^Z',
      steps: ['1 2', '\x1a', '3\r'],
      handedOver: ['1 2\x1a3\r\n'],
      screen: [PROMPT + '1 2^Z3']
    },
    {
      name: 'Ctrl+D on an empty line ends the input',
      steps: ['\x04'],
      handedOver: [''],
      screen: [PROMPT]
    },
    {
      name: 'Ctrl+D hands over the line without its end',
      steps: ['1 2', '\x04', '3\r'],
      handedOver: ['1 2', '3\r\n'],
      screen: [PROMPT + '1 23']
    },
    {
      name: 'ESC is shown as ^[ and starts no sequence',
      steps: ['\x1b[2J\x1b[31mx'],
      handedOver: [],
      screen: [PROMPT + '^[[2J^', '[[31mx']
    },
    {
      name: 'C1 controls show as nothing and take no effect',
      steps: ['1\u009b2J\u009b31m\u009dnote\u009c2'],
      handedOver: [],
      screen: [PROMPT + '12J31m', 'note2']
    },
    {
      name: 'an erased C1 control takes back no column',
      steps: ['1\u009b', BACKSPACE, '2'],
      handedOver: [],
      screen: [PROMPT + '12']
    },
    {
      name: 'Ctrl+U erases C1 controls without taking back the prompt',
      steps: ['\u009b\u009d1', '\x15'],
      handedOver: [],
      screen: [PROMPT]
    },
    {name: 'DEL pasted is Backspace', steps: ['12\x7f3'], handedOver: [], screen: [PROMPT + '13']},
    // Each step arrives at once, as a key or a paste does.
    {
      name: 'Ctrl+C drops the lines that arrived with it, and their echo',
      steps: ['1 -3 2\r\r\x03'],
      handedOver: [],
      screen: [PROMPT + '^C'],
      interrupted: true
    },
    {
      name: 'Ctrl+C keeps the echo of what arrived before it, and the lines handed over',
      steps: ['1 -3 2\r', '4 5', '\x03'],
      handedOver: ['1 -3 2\r\n'],
      screen: [PROMPT + '1 -3 2', '4 5^C'],
      interrupted: true
    },
    {
      name: 'what arrives with Ctrl+C after it is echoed, and handed over to nobody',
      steps: ['1', ' -3\x03 2\x7f\x7f\x7f7\r8'],
      handedOver: [],
      screen: [PROMPT + '1^C7', '8'],
      interrupted: true
    },
    {
      name: 'Ctrl+C twice at once shows ^C once',
      steps: ['1', '2\x03\x03'],
      handedOver: [],
      screen: [PROMPT + '1^C'],
      interrupted: true
    },
  ];
  for (const {name, steps, handedOver, screen, interrupted = false} of cases) {
    test(name, async () => {
      const result = await run(steps);
      assert.deepStrictEqual(result.handedOver, handedOver);
      assert.deepStrictEqual(result.screen, screen);
      assert.strictEqual(result.interrupted, interrupted);
    });
  }
});

describe('the page\'s cases leave the typed line as the page shows it', () => {
  for (const typedCase of CASES) {
    test(typedCase.name, async () => {
      const {steps, echo} = sizedCase(typedCase, PAGE_SIZE);
      const result = await run(steps.map(dataOf), PAGE_SIZE);
      assert.deepStrictEqual(result.screen, echo);
    });
  }
});

test(
    'Ctrl+C echoes ^C, drops the line and interrupts; the rest of the keys is not typed',
    async () => {
      const result = await run(['1 2', '\x03', '3\r']);
      assert.ok(result.interrupted);
      assert.deepStrictEqual(result.handedOver, []);
      assert.deepStrictEqual(result.screen, [PROMPT + '1 2^C']);
    });

test('widths: controls and marks none, wide and fullwidth characters two', () => {
  const widths = {
    a: 1,
    'č': 1,
    '𝑥': 1,
    '😀': 2,
    '中': 2,
    'Ａ': 2,
    '\u0301': 0,
    '\u200b': 0,
    '\u009b': 0,
    '\x1b': 0
  };
  for (const [character, width] of Object.entries(widths)) {
    assert.strictEqual(columnsOf(character.codePointAt(0)), width, JSON.stringify(character));
  }
});

test('a half surrogate pair is shown as the replacement character', () => {
  assert.strictEqual(shown('\ud83d'), '\ufffd');
});
