// The host of the WebAssembly module: what src/platform/web/host.h declares,
// for Node.js (the process's own standard streams) and for a page (its
// terminal, given as Module.console by the page). Linked in with
// --js-library; `Module` is the object the module was made with.
mergeInto(LibraryManager.library, {
  // The answers of host.h's calls and the traps its guard tells apart come
  // from host.h itself, as kvadratHost (web_link.cmake makes it): kHostFailed
  // is kvadratHost.failed, kHostNoTrap kvadratHost.noTrap, and so on.

  // --- Node.js: what its own calls cannot do --------------------------------
  /* Node.js's file system calls can neither move a descriptor's offset back
     nor wait until a descriptor is ready. Its WASI layer can: it makes the
     system's lseek and poll calls on the process's own descriptors. It is
     loaded when first needed, with a scratch memory of its own for the
     calls' records. Where Node.js has none that serves, null, and the program
     does without (kvadratNode says how). Loading it has Node.js warn on
     standard error that the layer is experimental: no text of the program's,
     so the warning is not let through. */
  $kvadratSystem: {
    calls: undefined,  // undefined until looked for
    memory: null,
    load: function() {
      if (kvadratSystem.calls !== undefined) return kvadratSystem.calls;
      const emitWarning = process.emitWarning;
      process.emitWarning = function() {};
      try {
        const wasi = new (require('wasi').WASI)({version: 'preview1', returnOnExit: true});
        kvadratSystem.memory = new WebAssembly.Memory({initial: 1});
        wasi.initialize({exports: {memory: kvadratSystem.memory, _initialize: function() {}}});
        kvadratSystem.calls = wasi.wasiImport;
      } catch (e) {
        kvadratSystem.calls = null;
      } finally {
        process.emitWarning = emitWarning;
      }
      return kvadratSystem.calls;
    },
    // Moves descriptor's offset by offset from where it stands; false when
    // it cannot move (a pipe, no WASI layer). The new offset comes at 0.
    seek: function(descriptor, offset) {
      const calls = kvadratSystem.load();
      const fromCurrent = 1;
      return !!calls && calls.fd_seek(descriptor, BigInt(offset), fromCurrent, 0) === 0;
    },
    // Waits until a non-blocking descriptor has data (or room, forWriting),
    // or an end or an error to report; false when it cannot wait so.
    waitUntilReady: function(descriptor, forWriting) {
      const calls = kvadratSystem.load();
      if (!calls) return false;
      // One subscription of 48 bytes at 0: its kind at 8 (1 for data, 2 for
      // room), its descriptor at 16. The event that ends the wait comes at
      // 64, 32 bytes, and the count of events at 96.
      const subscription = 0;
      const event = 64;
      const eventCount = 96;
      new Uint8Array(kvadratSystem.memory.buffer).fill(0, subscription, eventCount + 4);
      const view = new DataView(kvadratSystem.memory.buffer);
      view.setUint8(subscription + 8, forWriting ? 2 : 1);
      view.setUint32(subscription + 16, descriptor, true);
      return calls.poll_oneoff(subscription, event, 1, eventCount) === 0;
    },
  },

  // --- Node.js: the process's descriptors ---------------------------------
  $kvadratNode__deps: ['$ERRNO_CODES', '$kvadratHost', '$kvadratSystem'],
  $kvadratNode: {
    fs: null,
    inputOpened: false,
    // Standard input is a regular file whose offset can move back.
    seekable: false,
    // Where a regular file's bytes are read from, for positional reads
    // (null: the descriptor's own offset moves with each read).
    position: null,
    start: 0,
    files: function() {
      if (!kvadratNode.fs) kvadratNode.fs = require('fs');
      return kvadratNode.fs;
    },
    // Records a failed call's error for the C++ side: its number there (by
    // its name) and the host system's own.
    fail: function(error, errorNumber, hostNumber) {
      const code = error && error.code;
      HEAP32[errorNumber >> 2] = code && ERRNO_CODES[code] !== undefined ? ERRNO_CODES[code] : 0;
      HEAP32[hostNumber >> 2] = error && typeof error.errno === 'number' ? -error.errno : 0;
      return kvadratHost.failed;
    },
    // Without the WASI layer a descriptor cannot be waited for: the call is
    // made again after a pause that grows up to 20 ms.
    pause: function(round) {
      const wait = new Int32Array(new SharedArrayBuffer(4));
      Atomics.wait(wait, 0, 0, Math.min(1 << Math.min(round, 5), 20));
    },
    // Calls call until it gives an answer that means something: EINTR is
    // made again at once; EAGAIN, from a descriptor that someone left
    // non-blocking, once the descriptor is ready: a wait, not a failure.
    whenReady: function(descriptor, forWriting, call) {
      for (let round = 0; ; ++round) {
        try {
          return call();
        } catch (e) {
          if (e.code === 'EINTR') continue;
          if (e.code !== 'EAGAIN' && e.code !== 'EWOULDBLOCK') throw e;
          if (!kvadratSystem.waitUntilReady(descriptor, forWriting)) kvadratNode.pause(round);
        }
      }
    },
    /* Standard input may be one open file that several programs read in
       turn. The reads move the offset, and at the end it is moved back over
       the bytes read and not consumed, as on Linux. Without the WASI layer
       the offset cannot move back, so a regular file is read at positions
       of the program's own, starting where its offset stood (Linux tells
       that in /proc/self/fdinfo), and the offset itself is moved on only at
       the end, by reading exactly the bytes the program consumed. Where
       neither can be done, the file is read like a pipe. */
    openInput: function() {
      if (kvadratNode.inputOpened) return;
      kvadratNode.inputOpened = true;
      const fs = kvadratNode.files();
      try {
        if (!fs.fstatSync(0).isFile()) return;
        kvadratNode.seekable = !!kvadratSystem.load();
        if (kvadratNode.seekable) return;
        const info = fs.readFileSync('/proc/self/fdinfo/0', 'latin1');
        const match = /^pos:\s*(\d+)/m.exec(info);
        if (!match) return;
        kvadratNode.start = kvadratNode.position = Number(match[1]);
      } catch (e) {
        kvadratNode.position = null;
      }
    },
    read: function(buffer, capacity) {
      const fs = kvadratNode.files();
      const at = kvadratNode.position;
      const got = kvadratNode.whenReady(0, false, function() {
        return fs.readSync(0, HEAPU8, buffer, capacity, at);
      });
      if (at !== null) kvadratNode.position += got;
      return got;
    },
    // Failures change nothing the program has shown: they are not reported.
    giveBackInput: function(unconsumed) {
      if (kvadratNode.seekable && unconsumed > 0) kvadratSystem.seek(0, -unconsumed);
      if (kvadratNode.position === null) return;
      const fs = kvadratNode.files();
      let left = kvadratNode.position - unconsumed - kvadratNode.start;
      const scratch = Buffer.alloc(Math.min(left, 1 << 16));
      try {
        while (left > 0) {
          const got = fs.readSync(0, scratch, 0, Math.min(left, scratch.length), null);
          if (got <= 0) break;
          left -= got;
        }
      } catch (e) {
        // The offset stays where it is.
      }
    },
    // Writes all bytes; false when a write took none of a non-zero count
    // without an error, which made again would never end.
    writeAll: function(descriptor, bytes, count) {
      const fs = kvadratNode.files();
      while (count > 0) {
        const put = kvadratNode.whenReady(descriptor, true, function() {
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
  kvadrat_host_open_input__deps: ['$kvadratNode', '$kvadratHost'],
  kvadrat_host_open_input: function() {
    if (!ENVIRONMENT_IS_NODE) return kvadratHost.inputOpen;
    try {
      kvadratNode.files().fstatSync(0);
    } catch (e) {
      return kvadratHost.noInput;
    }
    kvadratNode.openInput();
    return kvadratHost.inputOpen;
  },

  kvadrat_host_read_input__deps: ['$kvadratNode'
#if ASYNCIFY
    , '$Asyncify'
#endif
  ],
  kvadrat_host_read_input: function(buffer, capacity, errorNumber, hostNumber) {
    if (ENVIRONMENT_IS_NODE) {
      try {
        return kvadratNode.read(buffer, capacity);
      } catch (e) {
        if (e.code === 'EPIPE') return 0;  // the writing end is gone: the end
        return kvadratNode.fail(e, errorNumber, hostNumber);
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

  kvadrat_host_give_back_input__deps: ['$kvadratNode'],
  kvadrat_host_give_back_input: function(unconsumed) {
    if (ENVIRONMENT_IS_NODE) kvadratNode.giveBackInput(unconsumed);
  },

  kvadrat_host_output_kind__deps: ['$kvadratNode', '$kvadratHost'],
  kvadrat_host_output_kind: function() {
    if (!ENVIRONMENT_IS_NODE) return kvadratHost.console;  // the page's terminal
    try {
      const isCharacterDevice = kvadratNode.files().fstatSync(1).isCharacterDevice();
      return isCharacterDevice ? kvadratHost.console : kvadratHost.otherDevice;
    } catch (e) {
      return kvadratHost.noOutput;
    }
  },

  kvadrat_host_write__deps: ['$kvadratNode', '$kvadratHost'],
  kvadrat_host_write: function(descriptor, bytes, count, errorNumber, hostNumber) {
    if (ENVIRONMENT_IS_NODE) {
      try {
        const wrote = kvadratNode.writeAll(descriptor, bytes, count);
        return wrote ? kvadratHost.written : kvadratHost.wroteNothing;
      } catch (e) {
        return kvadratNode.fail(e, errorNumber, hostNumber);
      }
    }
    const copy = HEAPU8.slice(bytes, bytes + count);
    if (descriptor === 2) {
      Module['console'].writeError(copy);
    } else {
      Module['console'].write(copy);
    }
    return kvadratHost.written;
  },

  // The trap that ended a guarded body, by the engine's messages; none for
  // anything else that left it (a C++ exception, the end of the run).
  $kvadratTrapOf__deps: ['$kvadratHost'],
  $kvadratTrapOf: function(e) {
    if (e instanceof RangeError) {
      return /call stack/i.test(e.message) ? kvadratHost.stackExhaustedTrap : kvadratHost.noTrap;
    }
    if (!(e instanceof WebAssembly.RuntimeError)) return kvadratHost.noTrap;
    const message = e.message;
    if (/by zero/.test(message)) return kvadratHost.integerDivideByZeroTrap;
    if (/divide result unrepresentable/.test(message)) return kvadratHost.integerOverflowTrap;
    if (/float unrepresentable/.test(message)) return kvadratHost.floatUnrepresentableTrap;
    if (/memory access out of bounds/.test(message)) return kvadratHost.memoryOutOfBoundsTrap;
    if (/function|table index/.test(message)) return kvadratHost.badIndirectCallTrap;
    return kvadratHost.otherTrap;
  },

  kvadrat_host_run_guarded__deps: ['$kvadratTrapOf', '$kvadratHost', '$kvadratCodeLocation'],
  kvadrat_host_run_guarded: function(body, instruction) {
    const stack = stackSave();
    try {
      getWasmTableEntry(body)();
      return kvadratHost.noTrap;
    } catch (e) {
      const trap = kvadratTrapOf(e);
      if (trap === kvadratHost.noTrap || ABORT) throw e;  // a C++ exception, or the end
      stackRestore(stack);
      // The trapping function's location (code_location.js).
      HEAPU32[instruction >> 2] = kvadratCodeLocation(e.stack, 0, Module['wasmBinary']);
      return trap;
    }
  },

  // __builtin_return_address(level): the location (code_location.js) of the
  // function in the (level + 1)-th WebAssembly frame, the first being the
  // function that asks.
  emscripten_return_address__deps: ['$kvadratCodeLocation'],
  emscripten_return_address: function(level) {
    const limit = Error.stackTraceLimit;
    Error.stackTraceLimit = 64;
    const stack = new Error().stack;
    Error.stackTraceLimit = limit;
    return kvadratCodeLocation(stack, level + 1, Module['wasmBinary']);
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
  $kvadratExceptions__postset: 'addOnInit(function() { kvadratExceptions.reserve(); });',
  $kvadratExceptions: {
    slotSize: 1024,
    pool: 0,
    used: [false, false, false, false],
    reserve: function() {
      kvadratExceptions.pool = _malloc(kvadratExceptions.slotSize * kvadratExceptions.used.length);
    },
    take: function(size) {
      if (!kvadratExceptions.pool || size > kvadratExceptions.slotSize) return 0;
      for (let slot = 0; slot < kvadratExceptions.used.length; ++slot) {
        if (kvadratExceptions.used[slot]) continue;
        kvadratExceptions.used[slot] = true;
        return kvadratExceptions.pool + slot * kvadratExceptions.slotSize;
      }
      return 0;
    },
    // Whether block came from the pool; if so, it is free again.
    release: function(block) {
      const slot = (block - kvadratExceptions.pool) / kvadratExceptions.slotSize;
      if (!kvadratExceptions.pool || slot < 0 || slot >= kvadratExceptions.used.length) return false;
      kvadratExceptions.used[slot] = false;
      return true;
    },
  },

  __cxa_allocate_exception__deps: ['$kvadratExceptions', 'malloc'],
  __cxa_allocate_exception__sig: 'ii',
  __cxa_allocate_exception: function(size) {
    const header = {{{ C_STRUCTS.__cxa_exception.__size__ }}};
    const block = _malloc(size + header) || kvadratExceptions.take(size + header);
    if (!block) abort('no memory for an exception');
    return block + header;
  },

  __cxa_free_exception__deps: ['$kvadratExceptions', '$ExceptionInfo', 'free'],
  __cxa_free_exception__sig: 'vi',
  __cxa_free_exception: function(ptr) {
    const block = new ExceptionInfo(ptr).ptr;
    if (!kvadratExceptions.release(block)) _free(block);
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
      const catchInfo = new CatchInfo();
      catchInfo.set_base_ptr(exceptionLast);
      catchInfo.set_adjusted_ptr(exceptionLast);
      ___cxa_begin_catch(catchInfo.ptr);
    }
    if (!exceptionCaught.length) return 0;
    const caught = exceptionCaught[exceptionCaught.length - 1];
    exception_addRef(caught.get_exception_info());
    return caught.get_base_ptr();
  },

  // --- The dialogue's outcome, for a page that asks with onAnswer and
  // onFailure ----------------------------------------------------------------
  // The page's handler runs inside the program's call: a failure of its own
  // is thrown again outside it, so that it cannot end the run.
  $kvadratTellPage: function(handler, outcome) {
    try {
      handler(outcome);
    } catch (e) {
      setTimeout(function() { throw e; });
    }
  },

  kvadrat_host_outcome_watched: function() {
    return !ENVIRONMENT_IS_NODE && (!!Module['onAnswer'] || !!Module['onFailure']);
  },

  kvadrat_host_tell_answer__deps: ['$kvadratHost', '$kvadratTellPage'],
  kvadrat_host_tell_answer: function(kind, values, fits) {
    if (!Module['onAnswer']) return;
    const at = values >> 3;
    const numbers = HEAPF64.slice(at, at + kvadratHost.answerValues);
    // A value beyond every double is null.
    const value = (index, bit) => (fits & bit) ? numbers[3 + index] : null;
    const kinds = ['twoRealRoots', 'doubleRoot', 'complexRoots', 'linearRoot', 'everyX', 'noX'];
    kvadratTellPage(Module['onAnswer'], {
      kind: kinds.find((name) => kvadratHost[name] === kind),
      a: numbers[0],
      b: numbers[1],
      c: numbers[2],
      values: [value(0, 1), value(1, 2)],
    });
  },

  kvadrat_host_tell_failure__deps: ['$kvadratHost', '$kvadratTellPage'],
  kvadrat_host_tell_failure: function(way, className, length, inOutCode) {
    if (!Module['onFailure']) return;
    kvadratTellPage(Module['onFailure'], {
      escaped: way === kvadratHost.escaped,
      className: UTF8ToString(className, length),
      inOutCode: inOutCode,
    });
  },

  kvadrat_host_end: function(status) {
    if (ENVIRONMENT_IS_NODE) process.exit(status);
    ABORT = true;
    if (Module['onEnd']) Module['onEnd'](status);
    throw 'unwind';
  },
});
