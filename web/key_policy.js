// Which key events the page's terminal takes, and which it leaves to the
// browser: the keys that are not the line discipline's are those of the
// Windows console, and Escape then Tab leaves the terminal.
//
// - Ctrl+C copies when text is selected (and the terminal takes it, to
//   interrupt, when none is); Ctrl+V pastes. The browser does both.
// - Tab types a Tab while the program runs; after Escape it leaves the
//   terminal, Shift+Tab backwards; once the program has ended Tab alone does.
//   Escape itself types nothing: a Tab may follow. A modifier's own keydown
//   (the Shift of Shift+Tab) keeps the Escape pending; any other key ends it.
// - A keypress follows its keydown: the terminal types it only when it took
//   the keydown. WebKit sends a keypress for Escape (its character is ESC),
//   which the terminal would type as ^[.
// - With Alt or Meta the terminal does what it does by itself.
//
// It knows nothing of the page: decide() is given the event's fields and
// what the page knows (whether text is selected, whether the program runs),
// and returns where the event goes with the state for the next one.

export const TERMINAL = 'terminal';  // the terminal takes the event
export const BROWSER = 'browser';    // the browser's own action: focus, copy, paste
export const NOBODY = 'nobody';      // neither: Escape before a Tab, a keypress after it

// Before any key: no Escape pending, and a keypress without a keydown seen
// goes to the terminal as ever.
export const START = Object.freeze({leaving: false, keydownTo: TERMINAL});

// The keys that only modify another; Firefox named Meta "OS" once.
const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper']);

// event: {type, key, code, ctrlKey, shiftKey, altKey, metaKey}; page:
// {selection, running}. Returns {to, state}.
export function decide(event, state, {selection, running}) {
  if (event.type === 'keypress') return {to: state.keydownTo, state};
  if (event.type !== 'keydown') return {to: TERMINAL, state};
  if (MODIFIERS.has(event.key)) return after(TERMINAL, state.leaving);
  return after(keydownTo(event, state.leaving, {selection, running}), startsLeaving(event));
}

function after(to, leaving) { return {to, state: Object.freeze({leaving, keydownTo: to})}; }

function startsLeaving({key, ctrlKey, shiftKey, altKey, metaKey}) {
  return key === 'Escape' && !ctrlKey && !shiftKey && !altKey && !metaKey;
}

// WebKitGTK names Shift+Tab's key (GTK's ISO_Left_Tab) "Unidentified".
function isTab({key, code}) { return key === 'Tab' || (key === 'Unidentified' && code === 'Tab'); }

function keydownTo(event, leaving, {selection, running}) {
  if (event.altKey || event.metaKey) return TERMINAL;
  if (isTab(event)) return leaving || !running ? BROWSER : TERMINAL;
  if (startsLeaving(event)) return NOBODY;
  if (event.ctrlKey && !event.shiftKey) {
    const key = event.key.toLowerCase();
    if (key === 'v') return BROWSER;
    if (key === 'c' && selection) return BROWSER;
  }
  return TERMINAL;
}
