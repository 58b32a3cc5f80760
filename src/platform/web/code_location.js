// Where in the module a failure arose, from an engine's stack trace. Linked
// in with --js-library, beside web_host.js, whose fault guard and return
// addresses ask for it; the page's engines and Node.js give it the same way.
//
// A location is the offset, in the module's file, where the code of a
// function begins: the first byte of its body in the code section. Every
// engine names a WebAssembly frame by its function's index (V8 and
// SpiderMonkey as `wasm-function[INDEX]:0xOFFSET`, JavaScriptCore as
// `INDEX@<?>:wasm-function[INDEX]`, with no offset in the function), and the
// index leads to the body through the module's own bytes. So the frame
// alone places the location, the same in every engine.
mergeInto(LibraryManager.library, {
  // Where each function's body begins, by the function's index, read from
  // the module's bytes the first time they are asked about and kept (a
  // program's module does not change while it runs).
  $kvadratFunctionStarts: {
    bytes: null,
    imported: 0,  // the imported functions, which come first in the index
    starts: [],   // the bodies of the module's own functions, in order
    read: function(module) {
      const bytes = ArrayBuffer.isView(module) ?
          new Uint8Array(module.buffer, module.byteOffset, module.byteLength) :
          new Uint8Array(module);
      let at = 8;          // past the magic number and the version
      function number() {  // unsigned LEB128
        let value = 0;
        for (let scale = 1;; scale *= 128) {
          const byte = bytes[at++];
          value += (byte & 0x7f) * scale;
          if (byte < 0x80 || at >= bytes.length) return value;
        }
      }
      function skipName() {
        const length = number();
        at += length;
      }
      function limits() {
        const hasMaximum = bytes[at++] & 1;
        number();
        if (hasMaximum) number();
      }
      const importSection = 2;
      const codeSection = 10;
      let imported = 0;
      const starts = [];
      while (at < bytes.length) {
        const section = bytes[at++];
        const size = number();
        const end = at + size;
        if (section === importSection) {
          for (let count = number(); count > 0; --count) {
            skipName();  // the module's
            skipName();  // the import's
            const kind = bytes[at++];
            if (kind === 0) {  // a function: its type
              number();
              ++imported;
            } else if (kind === 1) {  // a table: its element type, its limits
              ++at;
              limits();
            } else if (kind === 2) {  // a memory
              limits();
            } else if (kind === 3) {  // a global: its type, its mutability
              at += 2;
            } else {  // a tag: its attribute, its type
              ++at;
              number();
            }
          }
        } else if (section === codeSection) {
          for (let count = number(); count > 0; --count) {
            const bodySize = number();
            starts.push(at);
            at += bodySize;
          }
        }
        at = end;
      }
      kvadratFunctionStarts.bytes = module;
      kvadratFunctionStarts.imported = imported;
      kvadratFunctionStarts.starts = starts;
    },
    // The offset where the body of function index begins in module; 0 for an
    // index of no function of the module's own.
    of: function(module, index) {
      if (kvadratFunctionStarts.bytes !== module) kvadratFunctionStarts.read(module);
      const start = kvadratFunctionStarts.starts[index - kvadratFunctionStarts.imported];
      return start === undefined ? 0 : start;
    },
  },

  // The frames of a stack trace, innermost first: for each, the index of its
  // WebAssembly function (-1 for a JavaScript frame) and whether it is an
  // invoke_* call of the runtime's. Each engine writes a frame as a line; a
  // JavaScript frame names its function before ` (` (V8, after `at ` and
  // perhaps an object's name and a dot) or before `@` (the others, perhaps
  // after the names of the functions it is defined in and a slash).
  $kvadratFrames: function(stack) {
    return String(stack).split('\n').map(function(text) {
      const wasm = /wasm-function\[(\d+)\]/.exec(text);
      return {
        index: wasm ? Number(wasm[1]) : -1,
        invoke: !wasm && /(^|[ ./])invoke_\w+( \(|@)/.test(text),
      };
    });
  },

  // The location of the level-th WebAssembly frame of a stack trace of
  // module, innermost first; 0 when there is none. Where a C++ call may
  // throw, the caller calls through JavaScript (invoke_*, then, in a module
  // with Asyncify, a trampoline of the module's, dynCall_*, through
  // Asyncify's wrapper): those frames are no calls of the program's, and the
  // trampoline's is passed over with them.
  $kvadratCodeLocation__deps: ['$kvadratFrames', '$kvadratFunctionStarts'],
  $kvadratCodeLocation: function(stack, level, module) {
    const frames = kvadratFrames(stack);
    function calledByInvoke(index) {
      for (let outer = index + 1; outer < frames.length && frames[outer].index < 0; ++outer) {
        if (frames[outer].invoke) return true;
      }
      return false;
    }
    for (let index = 0; index < frames.length; ++index) {
      if (frames[index].index < 0) continue;
      const trampoline = index > 0 && frames[index - 1].index >= 0 && calledByInvoke(index);
      if (trampoline || level-- > 0) continue;
      return kvadratFunctionStarts.of(module, frames[index].index);
    }
    return 0;
  },
});
