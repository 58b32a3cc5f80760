// Where a failure arose in the module (src/platform/web/code_location.js),
// under Node.js: the library is loaded as emscripten merges it, and asked
// about stack traces that the engines wrote (engine_stacks.js) and about the
// stacks of a module that Node.js runs here. The modules are written here,
// each function's body where the writer put it, so that the starts the
// library reads from the bytes are checked against the writer's own.
import assert from 'node:assert';
import fs from 'node:fs';
import {describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import vm from 'node:vm';

import engineStacks from './engine_stacks.js';

const LIBRARY = fileURLToPath(new URL('../../src/platform/web/code_location.js', import.meta.url));

// The library's entries, each $name defined as name for the others, as in a
// linked script.
function loadLibrary() {
  const library = {};
  const context = vm.createContext({
    mergeInto: (target, entries) => Object.assign(target, entries),
    LibraryManager: {library},
  });
  vm.runInContext(fs.readFileSync(LIBRARY, 'utf8'), context, {filename: LIBRARY});
  for (const [key, value] of Object.entries(library)) {
    if (key.startsWith('$') && !key.includes('__')) context[key.slice(1)] = value;
  }
  return context;
}

// --- Writing a module ---------------------------------------------------------
function unsigned(value) {  // LEB128
  const bytes = [];
  do {
    const low = value % 128;
    value = Math.floor(value / 128);
    bytes.push(value > 0 ? low | 0x80 : low);
  } while (value > 0);
  return bytes;
}

const name = (text) => [...unsigned(text.length), ...Buffer.from(text)];

const NOP = 0x01;
const UNREACHABLE = 0x00;
const CALL = 0x10;
const END = 0x0b;

// A module of functions of one type, () -> (): the imports ({kind, name},
// kind being function, table, memory or global), the code of each function
// of its own (its instructions, without the end) and the functions exported
// by name. Returns its bytes and, by function index, where each body begins
// and ends in them.
function writeModule({imports, code, exports = {}}) {
  const parts = [];
  let length = 0;
  const put = (bytes) => {
    parts.push(Buffer.from(bytes));
    length += bytes.length;
  };
  const section = (id, payload) => put([id, ...unsigned(payload.length), ...payload]);
  put([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);
  section(1, [1, 0x60, 0, 0]);
  const described = {
    function: [0x00, 0],
    table: [0x01, 0x70, 0x00, 1],  // funcref, at least 1
    memory: [0x02, 0x01, 1, 2],    // 1 to 2 pages
    global: [0x03, 0x7f, 0x00],    // i32, constant
  };
  section(2, [
    ...unsigned(imports.length),
    ...imports.flatMap((entry) => [...name('env'), ...name(entry.name), ...described[entry.kind]])
  ]);
  section(3, [...unsigned(code.length), ...code.map(() => 0)]);
  section(7, [
    ...unsigned(Object.keys(exports).length),
    ...Object.entries(exports).flatMap(
        ([exported, index]) => [...name(exported), 0x00, ...unsigned(index)])
  ]);
  const firstIndex = imports.filter((entry) => entry.kind === 'function').length;
  const bodies = code.map((instructions) => [0, ...instructions, END]);  // no locals
  // Each body's place in the code section's payload, then in the module.
  const payload = [...unsigned(bodies.length)];
  const inPayload = [];
  for (const body of bodies) {
    payload.push(...unsigned(body.length));
    inPayload.push(payload.length);
    for (const byte of body) payload.push(byte);
  }
  const payloadStart = length + 1 + unsigned(payload.length).length;
  section(10, payload);
  const places = [];
  inPayload.forEach((at, position) => {
    const start = payloadStart + at;
    places[firstIndex + position] = {start, end: start + bodies[position].length};
  });
  return {bytes: Buffer.concat(parts), places};
}

const nops = (count) => new Array(count).fill(NOP);

// The module the engines' stack traces are read against: 34 imported
// functions, with a table, a memory and a global among them, then 830 of its
// own, their bodies of many sizes: the first with a size of two bytes, the
// second of three, the others up to 200 bytes.
const TRACED = (() => {
  const imports = [];
  for (let index = 0; index < 34; ++index) {
    imports.push({kind: 'function', name: 'f' + index});
    if (index === 3) imports.push({kind: 'table', name: 'table'});
    if (index === 9) imports.push({kind: 'memory', name: 'memory'});
    if (index === 20) imports.push({kind: 'global', name: 'global'});
  }
  const code = [];
  for (let index = 0; index < 830; ++index) {
    code.push(nops(index === 0 ? 300 : index === 1 ? 20000 : (index * 53) % 200));
  }
  return writeModule({imports, code});
})();

// --- The engines' stack traces --------------------------------------------------
describe('every engine\'s stack trace gives the same location', () => {
  const library = loadLibrary();
  for (const row of engineStacks) {
    test(row.module + ': ' + row.name, () => {
      const expected = TRACED.places[row.index].start;
      const locations = Object.fromEntries(
          Object.entries(row.stacks)
              .map(([
                     engine, stack
                   ]) => [engine, library.kvadratCodeLocation(stack, row.level, TRACED.bytes)]));
      assert.deepStrictEqual(
          locations, {node: expected, chromium: expected, firefox: expected, webkit: expected});
    });
  }
});

// --- A module that Node.js runs ------------------------------------------------
// Function 2 (exported as outer) calls 3, which calls the import capture
// (function 0), which keeps the stack; function 4 (trap) traps at once. Each
// body is larger than a size of one byte can give.
function runOwnModule() {
  const ownModule = writeModule({
    imports: [
      {kind: 'function', name: 'capture'}, {kind: 'memory', name: 'memory'},
      {kind: 'function', name: 'other'}
    ],
    code: [
      [...nops(150), CALL, 3, ...nops(40)], [...nops(700), CALL, 0, ...nops(3)],
      [...nops(129), UNREACHABLE]
    ],
    exports: {outer: 2, trap: 4},
  });
  let captured = '';
  const {exports} = new WebAssembly.Instance(new WebAssembly.Module(ownModule.bytes), {
    env: {
      capture: () => captured = new Error().stack,
      other: () => {},
      memory: new WebAssembly.Memory({initial: 1, maximum: 2}),
    },
  });
  exports.outer();
  let trapped = null;
  try {
    exports.trap();
  } catch (error) {
    trapped = error;
  }
  assert.ok(trapped instanceof WebAssembly.RuntimeError, String(trapped));
  return {ownModule, captured, trapStack: trapped.stack};
}

// The frames where V8 gives an offset: the function's index and the offset.
function offsetsOf(stack) {
  return [...stack.matchAll(/wasm-function\[(\d+)\]:0x([0-9a-f]+)/g)].map(
      (match) => ({index: Number(match[1]), offset: parseInt(match[2], 16)}));
}

test(
    'a location is where its function\'s body begins, counted as V8 counts the module\'s bytes',
    () => {
      const library = loadLibrary();
      const {ownModule, captured, trapStack} = runOwnModule();
      const {places} = ownModule;
      assert.deepStrictEqual(
          [0, 1, 2].map((level) => library.kvadratCodeLocation(captured, level, ownModule.bytes)),
          [places[3].start, places[2].start, 0]);
      assert.strictEqual(
          library.kvadratCodeLocation(trapStack, 0, ownModule.bytes), places[4].start);
      // V8's offset of each frame lies in the body that the location begins.
      const frames = [...offsetsOf(captured), ...offsetsOf(trapStack)];
      assert.deepStrictEqual(frames.map((frame) => frame.index), [3, 2, 4]);
      for (const {index, offset} of frames) {
        assert.ok(
            places[index].start < offset && offset < places[index].end,
            `0x${offset.toString(16)} in function ${index}: ${JSON.stringify(places[index])}`);
      }
    });

test(
    'the module is read from its bytes as a page gives them and as Node.js does, and again for another module',
    () => {
      const library = loadLibrary();
      const {ownModule, captured} = runOwnModule();
      const webkitStack = engineStacks[1].stacks.webkit;
      const expected = TRACED.places[engineStacks[1].index].start;
      // An ArrayBuffer of its own (a page's fetch), a Buffer within a larger one
      // (Node.js's file read), and the other module in between.
      const arrayBuffer = new Uint8Array(TRACED.bytes).buffer;
      const within = Buffer.concat([Buffer.alloc(5, 0xff), TRACED.bytes]).subarray(5);
      assert.strictEqual(library.kvadratCodeLocation(webkitStack, 1, arrayBuffer), expected);
      assert.strictEqual(
          library.kvadratCodeLocation(captured, 0, ownModule.bytes), ownModule.places[3].start);
      assert.strictEqual(library.kvadratCodeLocation(webkitStack, 1, within), expected);
    });

test('no location where the frame is no function of the module\'s own', () => {
  const library = loadLibrary();
  const location = (stack, level = 0) => library.kvadratCodeLocation(stack, level, TRACED.bytes);
  const cases = {
    'only JavaScript frames':
        'Error\n    at main (file:///kvadrat.js:1:2)\n    at run (file:///kvadrat.js:3:4)',
    'an imported function': '33@<?>:wasm-function[33]',
    'past the last function':
        '@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[864]:0x10',
    'no frame at the level asked for': '40@<?>:wasm-function[40]\n41@<?>:wasm-function[41]',
  };
  assert.deepStrictEqual(
      Object.fromEntries(Object.entries(cases).map(
          ([what, stack]) => [what, location(stack, what.startsWith('no frame') ? 2 : 0)])),
      Object.fromEntries(Object.keys(cases).map((what) => [what, 0])));
  assert.strictEqual(
      location('40@<?>:wasm-function[40]\n41@<?>:wasm-function[41]', 1), TRACED.places[41].start);
});
