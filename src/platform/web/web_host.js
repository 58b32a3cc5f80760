// The host of the WebAssembly module: what src/platform/web/host.h declares,
// for Node.js (the process's own standard streams) and for a page (its
// terminal, given as Module.console by the page). Linked in with
// --js-library; `Module` is the object the module was made with.
mergeInto(LibraryManager.library, {
  // --- Node.js: the process's descriptors ---------------------------------
  $KvadratNode__deps: ['$ERRNO_CODES'],
  $KvadratNode: {
    fs: null,
    // Where a regular file's bytes are read from, for positional reads
    // (null: the descriptor's own offset moves with each read).
    position: null,
    start: 0,
    files: function() {
      if (!KvadratNode.fs) KvadratNode.fs = require('fs');
      return KvadratNode.fs;
    },
    // Records a failed call's error for the C++ side: its number there (by
    // its name) and the host system's own.
    fail: function(error, errorNumber, hostNumber) {
      var code = error && error.code;
      HEAP32[errorNumber >> 2] = code && ERRNO_CODES[code] !== undefined ? ERRNO_CODES[code] : 0;
      HEAP32[hostNumber >> 2] = error && typeof error.errno == 'number' ? -error.errno : 0;
      return -1;
    },
    // A descriptor that someone left non-blocking answers EAGAIN until it is
    // ready. Node.js cannot wait for that, so the call is made again after a
    // pause that grows up to 20 ms: a wait, not a failure.
    pause: function(round) {
      var wait = new Int32Array(new SharedArrayBuffer(4));
      Atomics.wait(wait, 0, 0, Math.min(1 << Math.min(round, 5), 20));
    },
    // Calls call until it gives an answer that means something: EINTR is
    // made again at once, EAGAIN after a pause.
    whenReady: function(call) {
      for (var round = 0; ; ++round) {
        try {
          return call();
        } catch (e) {
          if (e.code === 'EINTR') continue;
          if (e.code !== 'EAGAIN' && e.code !== 'EWOULDBLOCK') throw e;
          KvadratNode.pause(round);
        }
      }
    },
    /* Standard input may be one open file that several programs read in
       turn. Node.js cannot move a descriptor's offset back, so a regular file
       is read at positions of the program's own, starting where its offset
       stood (Linux tells that in /proc/self/fdinfo), and the offset itself
       is moved on only at the end, by reading exactly the bytes the program
       consumed. Where the start cannot be found, the file is read like a
       pipe. */
    openPosition: function() {
      var fs = KvadratNode.files();
      try {
        if (!fs.fstatSync(0).isFile()) return;
        var info = fs.readFileSync('/proc/self/fdinfo/0', 'latin1');
        var match = /^pos:\s*(\d+)/m.exec(info);
        if (!match) return;
        KvadratNode.start = KvadratNode.position = Number(match[1]);
      } catch (e) {
        KvadratNode.position = null;
      }
    },
    read: function(buffer, capacity) {
      var fs = KvadratNode.files();
      var at = KvadratNode.position;
      var got = KvadratNode.whenReady(function() {
        return fs.readSync(0, HEAPU8, buffer, capacity, at);
      });
      if (at !== null) KvadratNode.position += got;
      return got;
    },
    giveBack: function(unconsumed) {
      if (KvadratNode.position === null) return;
      var fs = KvadratNode.files();
      var left = KvadratNode.position - unconsumed - KvadratNode.start;
      var scratch = Buffer.alloc(Math.min(left, 1 << 16));
      try {
        while (left > 0) {
          var got = fs.readSync(0, scratch, 0, Math.min(left, scratch.length), null);
          if (got <= 0) break;
          left -= got;
        }
      } catch (e) {
        // Nothing the program has shown depends on it.
      }
    },
    // Writes all bytes; false when a write took none of a non-zero count
    // without an error, which made again would never end.
    writeAll: function(descriptor, bytes, count) {
      var fs = KvadratNode.files();
      while (count > 0) {
        var put = KvadratNode.whenReady(function() {
          return fs.writeSync(descriptor, HEAPU8, bytes, count);
        });
        if (put <= 0) return false;
        bytes += put;
        count -= put;
      }
      return true;
    },
  },

  // --- The calls of host.h ------------------------------------------------
  kvadrat_host_open_input__deps: ['$KvadratNode'],
  kvadrat_host_open_input: function() {
    if (!ENVIRONMENT_IS_NODE) return 1;
    try {
      KvadratNode.files().fstatSync(0);
    } catch (e) {
      return 0;
    }
    if (KvadratNode.position === null) KvadratNode.openPosition();
    return 1;
  },

  kvadrat_host_read_input__deps: ['$KvadratNode'
#if ASYNCIFY
    , '$Asyncify'
#endif
  ],
  kvadrat_host_read_input: function(buffer, capacity, errorNumber, hostNumber) {
    if (ENVIRONMENT_IS_NODE) {
      try {
        return KvadratNode.read(buffer, capacity);
      } catch (e) {
        if (e.code === 'EPIPE') return 0;  // the writing end is gone: the end
        return KvadratNode.fail(e, errorNumber, hostNumber);
      }
    }
#if !ASYNCIFY
    abort('a program without Asyncify reads on a page');
#endif
    // On a page the read waits for the terminal to hand over a line; the
    // module's stack is put aside meanwhile (Asyncify), so the page runs on.
    return Asyncify.handleSleep(function(wakeUp) {
      Module['console'].read(capacity).then(function(bytes) {
        HEAPU8.set(bytes, buffer);
        try {
          wakeUp(bytes.length);
        } catch (e) {
          if (e !== 'unwind') throw e;  // the program ended on the way
        }
      });
    });
  },

  kvadrat_host_give_back_input__deps: ['$KvadratNode'],
  kvadrat_host_give_back_input: function(unconsumed) {
    if (ENVIRONMENT_IS_NODE) KvadratNode.giveBack(unconsumed);
  },

  kvadrat_host_output_kind__deps: ['$KvadratNode'],
  kvadrat_host_output_kind: function() {
    if (!ENVIRONMENT_IS_NODE) return 1;  // the page's terminal
    try {
      return KvadratNode.files().fstatSync(1).isCharacterDevice() ? 1 : 0;
    } catch (e) {
      return -1;
    }
  },

  kvadrat_host_write__deps: ['$KvadratNode'],
  kvadrat_host_write: function(descriptor, bytes, count, errorNumber, hostNumber) {
    if (ENVIRONMENT_IS_NODE) {
      try {
        return KvadratNode.writeAll(descriptor, bytes, count) ? 0 : 1;
      } catch (e) {
        return KvadratNode.fail(e, errorNumber, hostNumber);
      }
    }
    var copy = HEAPU8.slice(bytes, bytes + count);
    if (descriptor == 2) {
      Module['console'].writeError(copy);
    } else {
      Module['console'].write(copy);
    }
    return 0;
  },

  // The trap kinds of faults.cpp, by the engine's messages.
  $kvadratTrapKind: function(e) {
    if (e instanceof RangeError) return /call stack/i.test(e.message) ? 6 : 0;
    if (!(e instanceof WebAssembly.RuntimeError)) return 0;
    var message = e.message;
    if (/by zero/.test(message)) return 1;
    if (/divide result unrepresentable/.test(message)) return 2;
    if (/float unrepresentable/.test(message)) return 3;
    if (/memory access out of bounds/.test(message)) return 4;
    if (/function|table index/.test(message)) return 5;
    return 7;
  },

  kvadrat_host_run_guarded__deps: ['$kvadratTrapKind', '$kvadratCodeOffset'],
  kvadrat_host_run_guarded: function(body, instruction) {
    var stack = stackSave();
    try {
      getWasmTableEntry(body)();
      return 0;
    } catch (e) {
      var kind = kvadratTrapKind(e);
      if (kind == 0 || ABORT) throw e;  // a C++ exception, or the end
      stackRestore(stack);
      HEAPU32[instruction >> 2] = kvadratCodeOffset(e.stack, 0);
      return kind;
    }
  },

  // The offset in the module of the level-th WebAssembly frame of a stack
  // trace, innermost first; 0 when there is none. V8 shows each frame as
  // wasm-function[INDEX]:0xOFFSET, the offset counted in the module's file.
  // Where a C++ call may throw, the caller calls through JavaScript
  // (invoke_*, then a trampoline of the module's, dynCall_*, through
  // Asyncify's wrapper): those frames are no calls of the program's, and the
  // trampoline's is passed over with them.
  $kvadratCodeOffset: function(stack, level) {
    var frames = String(stack).split('\n').map(function(text) {
      var match = /wasm-function\[\d+\]:0x([0-9a-f]+)/.exec(text);
      return {offset: match ? parseInt(match[1], 16) : -1, invoke: /\bat invoke_/.test(text)};
    });
    function CalledByInvoke(index) {
      for (var outer = index + 1; outer < frames.length && frames[outer].offset < 0; ++outer) {
        if (frames[outer].invoke) return true;
      }
      return false;
    }
    for (var index = 0; index < frames.length; ++index) {
      if (frames[index].offset < 0) continue;
      var trampoline = index > 0 && frames[index - 1].offset >= 0 && CalledByInvoke(index);
      if (!trampoline && level-- == 0) return frames[index].offset;
    }
    return 0;
  },

  // __builtin_return_address(level): the call in the (level + 1)-th
  // WebAssembly frame, the first being the function that asks.
  emscripten_return_address__deps: ['$kvadratCodeOffset'],
  emscripten_return_address: function(level) {
    var limit = Error.stackTraceLimit;
    Error.stackTraceLimit = 64;
    var stack = new Error().stack;
    Error.stackTraceLimit = limit;
    return kvadratCodeOffset(stack, level + 1);
  },

  kvadrat_host_module_name: function(buffer, capacity) {
    return stringToUTF8(Module['moduleName'] || '', buffer, capacity);
  },

  kvadrat_host_module_size: function() {
    return Module['wasmBinary'] ? Module['wasmBinary'].byteLength : 0;
  },

  // --- C++ exceptions ------------------------------------------------------
  // The runtime's exception objects come from the heap. When the heap has
  // nothing left (the memory cannot grow), a failure must still be raised,
  // as the C++ runtimes of the other platforms do from an emergency pool:
  // this one holds a few objects of up to 1 KiB, reserved at start-up.
  $KvadratExceptions__postset: 'addOnInit(function() { KvadratExceptions.reserve(); });',
  $KvadratExceptions: {
    slotSize: 1024,
    pool: 0,
    used: [false, false, false, false],
    reserve: function() {
      KvadratExceptions.pool = _malloc(KvadratExceptions.slotSize * KvadratExceptions.used.length);
    },
    take: function(size) {
      if (!KvadratExceptions.pool || size > KvadratExceptions.slotSize) return 0;
      for (var slot = 0; slot < KvadratExceptions.used.length; ++slot) {
        if (KvadratExceptions.used[slot]) continue;
        KvadratExceptions.used[slot] = true;
        return KvadratExceptions.pool + slot * KvadratExceptions.slotSize;
      }
      return 0;
    },
    // Whether block came from the pool; if so, it is free again.
    giveBack: function(block) {
      var slot = (block - KvadratExceptions.pool) / KvadratExceptions.slotSize;
      if (!KvadratExceptions.pool || slot < 0 || slot >= KvadratExceptions.used.length) return false;
      KvadratExceptions.used[slot] = false;
      return true;
    },
  },

  __cxa_allocate_exception__deps: ['$KvadratExceptions', 'malloc'],
  __cxa_allocate_exception__sig: 'ii',
  __cxa_allocate_exception: function(size) {
    var header = {{{ C_STRUCTS.__cxa_exception.__size__ }}};
    var block = _malloc(size + header) || KvadratExceptions.take(size + header);
    if (!block) abort('no memory for an exception');
    return block + header;
  },

  __cxa_free_exception__deps: ['$KvadratExceptions', '$ExceptionInfo', 'free'],
  __cxa_free_exception__sig: 'vi',
  __cxa_free_exception: function(ptr) {
    var block = new ExceptionInfo(ptr).ptr;
    if (!KvadratExceptions.giveBack(block)) _free(block);
  },

  // The type of the exception being handled, for a failure of a class of no
  // Exception's (which emscripten's runtime leaves out).
  __cxa_current_exception_type__deps: ['$exceptionCaught'],
  __cxa_current_exception_type: function() {
    if (!exceptionCaught.length) return 0;
    return exceptionCaught[exceptionCaught.length - 1].get_exception_info().get_type();
  },

  // A failure that leaves a function that must not raise ends in
  // std::terminate. emscripten's runtime calls it without having caught the
  // failure, as a C++ runtime does on the way, so the terminate handler would
  // find no current exception: it is caught here when the handler asks.
  __cxa_current_primary_exception__deps: ['$exceptionCaught', '$exceptionLast', '$CatchInfo',
                                          '$exception_addRef', '__cxa_begin_catch'],
  __cxa_current_primary_exception: function() {
    if (!exceptionCaught.length && exceptionLast) {
      var catchInfo = new CatchInfo();
      catchInfo.set_base_ptr(exceptionLast);
      catchInfo.set_adjusted_ptr(exceptionLast);
      ___cxa_begin_catch(catchInfo.ptr);
    }
    if (!exceptionCaught.length) return 0;
    var caught = exceptionCaught[exceptionCaught.length - 1];
    exception_addRef(caught.get_exception_info());
    return caught.get_base_ptr();
  },

  kvadrat_host_end: function(status) {
    if (ENVIRONMENT_IS_NODE) process.exit(status);
    ABORT = true;
    if (Module['onEnd']) Module['onEnd'](status);
    throw 'unwind';
  },
});
