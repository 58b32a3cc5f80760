// The page's key policy (web/key_policy.js) under Node.js: sequences of key
// events as the engines send them, and where each goes: to the terminal, to
// the browser (focus, copy, paste) or to nobody.
import assert from 'node:assert';
import {describe, test} from 'node:test';

import {BROWSER, decide, NOBODY, START, TERMINAL} from '../../web/key_policy.js';

// An event: a chord of keydown, as 'Shift+Tab' (the modifiers' own keydowns
// are not in it), or {type, key, ...} for another event.
function eventOf(step) {
  if (typeof step !== 'string') {
    return {ctrlKey: false, shiftKey: false, altKey: false, metaKey: false, ...step};
  }
  const keys = step.split('+');
  const key = keys.pop();
  const held = (name) => keys.includes(name);
  return {
    type: 'keydown',
    key,
    ctrlKey: held('Control'),
    shiftKey: held('Shift'),
    altKey: held('Alt'),
    metaKey: held('Meta'),
  };
}

// A modifier's own keydown, with its own flag set as browsers set it.
const own = (key, flag) => ({type: 'keydown', key, [flag]: true});
const SHIFT = own('Shift', 'shiftKey');
const CONTROL = own('Control', 'ctrlKey');
const ALT = own('Alt', 'altKey');
const META = own('Meta', 'metaKey');
// WebKitGTK's Shift+Tab: its key is GTK's ISO_Left_Tab, unnamed.
const WEBKIT_SHIFT_TAB = {
  type: 'keydown',
  key: 'Unidentified',
  code: 'Tab',
  shiftKey: true
};
// WebKit's keypress for Escape: its character is ESC.
const ESCAPE_PRESS = {
  type: 'keypress',
  key: 'Escape',
  charCode: 0x1b
};
const press = (key) => ({type: 'keypress', key, charCode: key.codePointAt(0)});
const up = (key) => ({type: 'keyup', key});

const RUNNING = {
  selection: false,
  running: true
};
const SELECTED = {
  selection: true,
  running: true
};
const ENDED = {
  selection: false,
  running: false
};

// Each case: the page's state and the events, each with where it goes.
const CASES = [
  {name: 'Tab types a Tab while the program runs', page: RUNNING, events: [['Tab', TERMINAL]]},
  {
    name: 'Escape types nothing, and Tab after it leaves',
    page: RUNNING,
    events: [['Escape', NOBODY], [up('Escape'), TERMINAL], ['Tab', BROWSER]],
  },
  {
    name: 'Escape, then Shift+Tab leaves backwards: Shift\'s own keydown keeps the Escape',
    page: RUNNING,
    events: [['Escape', NOBODY], [SHIFT, TERMINAL], ['Shift+Tab', BROWSER]],
  },
  {
    name: 'every modifier\'s own keydown and any keyup keeps the Escape',
    page: RUNNING,
    events: [
      ['Escape', NOBODY], [CONTROL, TERMINAL], [up('Control'), TERMINAL], [ALT, TERMINAL],
      [up('Alt'), TERMINAL], [META, TERMINAL], [up('Meta'), TERMINAL], [SHIFT, TERMINAL],
      ['Shift+Tab', BROWSER]
    ],
  },
  {
    name: 'WebKit: Escape, its keypress, Shift and Shift+Tab leave backwards',
    page: RUNNING,
    events: [
      ['Escape', NOBODY], [ESCAPE_PRESS, NOBODY], [SHIFT, TERMINAL], [WEBKIT_SHIFT_TAB, BROWSER]
    ],
  },
  {
    name: 'WebKit: Shift+Tab is the terminal\'s while the program runs',
    page: RUNNING,
    events: [[SHIFT, TERMINAL], [WEBKIT_SHIFT_TAB, TERMINAL]],
  },
  {
    name: 'an unnamed key of another place is no Tab',
    page: RUNNING,
    events: [
      ['Escape', NOBODY], [{type: 'keydown', key: 'Unidentified', code: 'F13'}, TERMINAL],
      ['Tab', TERMINAL]
    ],
  },
  {
    name: 'WebKit\'s keypress for Escape is not typed, and keeps the Escape',
    page: RUNNING,
    events: [['Escape', NOBODY], [ESCAPE_PRESS, NOBODY], ['Tab', BROWSER]],
  },
  {
    name: 'Escape held: each keypress is not typed, and Tab leaves',
    page: RUNNING,
    events: [
      ['Escape', NOBODY], [ESCAPE_PRESS, NOBODY], ['Escape', NOBODY], [ESCAPE_PRESS, NOBODY],
      ['Tab', BROWSER]
    ],
  },
  {
    name: 'a key between Escape and Tab ends the Escape: the Tab is typed',
    page: RUNNING,
    events: [['Escape', NOBODY], ['x', TERMINAL], [press('x'), TERMINAL], ['Tab', TERMINAL]],
  },
  {
    name: 'a Tab that left ends the Escape: the next Tab is typed',
    page: RUNNING,
    events: [['Escape', NOBODY], ['Tab', BROWSER], ['Tab', TERMINAL]],
  },
  {
    name: 'Escape with a modifier is the terminal\'s, and leaves nothing pending',
    page: RUNNING,
    events: [
      ['Shift+Escape', TERMINAL], ['Tab', TERMINAL], ['Control+Escape', TERMINAL],
      ['Tab', TERMINAL], ['Alt+Escape', TERMINAL], ['Tab', TERMINAL]
    ],
  },
  {
    name: 'once the program has ended Tab alone leaves, Shift+Tab too',
    page: ENDED,
    events:
        [['Tab', BROWSER], [SHIFT, TERMINAL], ['Shift+Tab', BROWSER], [WEBKIT_SHIFT_TAB, BROWSER]],
  },
  {
    name: 'Ctrl+C is the terminal\'s with nothing selected',
    page: RUNNING,
    events: [[CONTROL, TERMINAL], ['Control+c', TERMINAL], [press('c'), TERMINAL]],
  },
  {
    name: 'Ctrl+C copies when text is selected, its keypress too, with Caps Lock as well',
    page: SELECTED,
    events: [['Control+c', BROWSER], [press('c'), BROWSER], ['Control+C', BROWSER]],
  },
  {
    name: 'Ctrl+V pastes, with or without a selection',
    page: RUNNING,
    events: [['Control+v', BROWSER], [press('v'), BROWSER], ['Control+V', BROWSER]],
  },
  {
    name: 'with Shift, Ctrl+C and Ctrl+V are the terminal\'s',
    page: SELECTED,
    events: [['Control+Shift+C', TERMINAL], ['Control+Shift+V', TERMINAL]],
  },
  {
    name: 'with Alt or Meta the terminal does what it does by itself',
    page: SELECTED,
    events: [
      ['Alt+Tab', TERMINAL], ['Meta+c', TERMINAL], ['Meta+v', TERMINAL], ['Control+Alt+v', TERMINAL]
    ],
  },
  {
    name: 'Escape, Ctrl+V: the paste ends the Escape',
    page: RUNNING,
    events: [['Escape', NOBODY], ['Control+v', BROWSER], ['Tab', TERMINAL]],
  },
  {
    name: 'keys and keypresses before any keydown are the terminal\'s',
    page: RUNNING,
    events: [[press('a'), TERMINAL], [up('a'), TERMINAL], ['a', TERMINAL], ['Enter', TERMINAL]],
  },
];

describe('each key event goes where the key help says', () => {
  for (const {name, page, events} of CASES) {
    test(name, () => {
      let state = START;
      const went = events.map(([step]) => {
        const decision = decide(eventOf(step), state, page);
        state = decision.state;
        return decision.to;
      });
      assert.deepStrictEqual(went, events.map(([, to]) => to));
    });
  }
});
