// The line a link types (web/link.js) under Node.js: a fragment as the
// browser gives it (location.hash) and the line it types, and the fragment
// the page offers for a line.
import assert from 'node:assert';
import {test} from 'node:test';

import {fragmentOfLine, lineOfFragment} from '../../web/link.js';

// [location.hash, the line].
const FRAGMENTS = [
  ['', null],
  ['#', null],
  ['#1%20-3%202', '1 -3 2'],
  ['#1 -3 2', '1 -3 2'],
  ['#1e400%201', '1e400 1'],
  ['#%c4%8d%C3%A1rka', 'čárka'],
  ['#1,5%202', '1,5 2'],
  ['#100%25', '100%'],
  ['#5%', '5%'],
  ['#%zz1', '%zz1'],
  ['#1%0D%0A%0D%0A', '1\r\n\r\n'],
  ['#%03%1B[2J%7F', '\x03\x1b[2J\x7f'],
  ['#%C2%9B31m', '\u009b31m'],
  ['#%FF1', '\ufffd1'],
  ['#%C4', '\ufffd'],
  ['#%F0%9D%91%A5', '\u{1d465}'],
];

test('the line of a fragment: percent-decoded bytes, read as UTF-8', () => {
  for (const [hash, line] of FRAGMENTS) {
    assert.strictEqual(lineOfFragment(hash), line, JSON.stringify(hash));
  }
});

// The page offers a link for any line the program answered.
const LINES = [
  '1 -3 2', '-0.5 1e-3 +7', 'x 1e400 1', '100%', '1#2', 'čárka 1,5', '\t\x1b[31m\x03', '\u{1f600}',
  ' '.repeat(3) + 'a&b=c?d/e'
];

test(
    'the fragment offered for a line types that line, with no blank or sign a message breaks at',
    () => {
      for (const line of LINES) {
        const fragment = fragmentOfLine(line);
        assert.match(fragment, /^#[A-Za-z0-9.,+\-_~%]*$/, JSON.stringify(line));
        assert.strictEqual(lineOfFragment(fragment), line, JSON.stringify(line));
      }
      assert.strictEqual(fragmentOfLine('1 -3 2'), '#1%20-3%202');
    });
