// Stack traces as the engines wrote them, word for word, for the same
// failures of the web build: the page's kvadrat given `x 1e400 1` (in
// Chromium, Firefox and WebKit, and the script under Node.js), and two bodies
// of the failure probe on a page and under Node.js; only the server's port
// and the build's folder are written as 8019 and /home/kvadrat/. Each row
// names the level asked for (0 for a trap, 1 for a return address) and the
// index of the function whose location it must give. The indices are those
// of the modules the traces came from; code_location.test.mjs reads them
// against a module of its own.
'use strict';

module.exports = [
  {
    module: 'kvadrat',
    name: 'the overflow, raised through DeliverFault in AskAndAnswer',
    level: 1,
    index: 38,
    stacks: {
      node: `Error
    at _emscripten_return_address (/home/kvadrat/build-web/kvadrat.js:9:25370)
    at wasm://wasm/000fdbc2:wasm-function[151]:0xcc6f
    at wasm://wasm/000fdbc2:wasm-function[38]:0x11d2
    at _kvadrat_host_run_guarded (/home/kvadrat/build-web/kvadrat.js:9:35392)
    at wasm://wasm/000fdbc2:wasm-function[156]:0xcda8
    at wasm://wasm/000fdbc2:wasm-function[822]:0x3b763
    at ret.<computed> (/home/kvadrat/build-web/kvadrat.js:9:31258)
    at invoke_iii (/home/kvadrat/build-web/kvadrat.js:9:44804)
    at wasm://wasm/000fdbc2:wasm-function[110]:0xa3da
    at wasm://wasm/000fdbc2:wasm-function[819]:0x3b54a
    at ret.<computed> (/home/kvadrat/build-web/kvadrat.js:9:31258)
    at invoke_vi (/home/kvadrat/build-web/kvadrat.js:9:44391)
    at wasm://wasm/000fdbc2:wasm-function[40]:0x148b
    at _kvadrat_host_run_guarded (/home/kvadrat/build-web/kvadrat.js:9:35392)
    at wasm://wasm/000fdbc2:wasm-function[156]:0xcda8
    at wasm://wasm/000fdbc2:wasm-function[822]:0x3b763
    at ret.<computed> (/home/kvadrat/build-web/kvadrat.js:9:31258)
    at Module.dynCall_iii (/home/kvadrat/build-web/kvadrat.js:9:42605)
    at invoke_iii (/home/kvadrat/build-web/kvadrat.js:9:44804)
    at wasm://wasm/000fdbc2:wasm-function[110]:0xa3da
    at wasm://wasm/000fdbc2:wasm-function[819]:0x3b54a
    at ret.<computed> (/home/kvadrat/build-web/kvadrat.js:9:31258)
    at Module.dynCall_vi (/home/kvadrat/build-web/kvadrat.js:9:42181)
    at invoke_vi (/home/kvadrat/build-web/kvadrat.js:9:44391)
    at wasm://wasm/000fdbc2:wasm-function[41]:0x167b
    at wasm://wasm/000fdbc2:wasm-function[35]:0xc58
    at wasm://wasm/000fdbc2:wasm-function[36]:0xcd8
    at ret.<computed> (/home/kvadrat/build-web/kvadrat.js:9:31258)
    at Module._main (/home/kvadrat/build-web/kvadrat.js:9:39614)
    at callMain (/home/kvadrat/build-web/kvadrat.js:9:45544)
    at doRun (/home/kvadrat/build-web/kvadrat.js:9:45991)
    at run (/home/kvadrat/build-web/kvadrat.js:9:46163)
    at runCaller (/home/kvadrat/build-web/kvadrat.js:9:45399)
    at removeRunDependency (/home/kvadrat/build-web/kvadrat.js:9:10874)
    at receiveInstance (/home/kvadrat/build-web/kvadrat.js:9:12529)
    at receiveInstantiationResult (/home/kvadrat/build-web/kvadrat.js:9:12650)`,
      chromium: `Error
    at _emscripten_return_address (http://127.0.0.1:8019/kvadrat.js:9:25370)
    at wasm://wasm/000fdbc2:wasm-function[151]:0xcc6f
    at wasm://wasm/000fdbc2:wasm-function[38]:0x11d2
    at _kvadrat_host_run_guarded (http://127.0.0.1:8019/kvadrat.js:9:35392)
    at wasm://wasm/000fdbc2:wasm-function[156]:0xcda8
    at wasm://wasm/000fdbc2:wasm-function[822]:0x3b763
    at ret.<computed> (http://127.0.0.1:8019/kvadrat.js:9:31258)
    at invoke_iii (http://127.0.0.1:8019/kvadrat.js:9:44804)
    at wasm://wasm/000fdbc2:wasm-function[110]:0xa3da
    at wasm://wasm/000fdbc2:wasm-function[819]:0x3b54a
    at ret.<computed> (http://127.0.0.1:8019/kvadrat.js:9:31258)
    at invoke_vi (http://127.0.0.1:8019/kvadrat.js:9:44391)
    at wasm://wasm/000fdbc2:wasm-function[40]:0x148b
    at _kvadrat_host_run_guarded (http://127.0.0.1:8019/kvadrat.js:9:35392)
    at wasm://wasm/000fdbc2:wasm-function[156]:0xcda8
    at wasm://wasm/000fdbc2:wasm-function[822]:0x3b763
    at ret.<computed> (http://127.0.0.1:8019/kvadrat.js:9:31258)
    at invoke_iii (http://127.0.0.1:8019/kvadrat.js:9:44804)
    at wasm://wasm/000fdbc2:wasm-function[110]:0xa3da
    at wasm://wasm/000fdbc2:wasm-function[819]:0x3b54a
    at ret.<computed> (http://127.0.0.1:8019/kvadrat.js:9:31258)
    at invoke_vi (http://127.0.0.1:8019/kvadrat.js:9:44391)
    at wasm://wasm/000fdbc2:wasm-function[41]:0x167b
    at wasm://wasm/000fdbc2:wasm-function[35]:0xc58
    at wasm://wasm/000fdbc2:wasm-function[36]:0xcd8
    at ret.<computed> (http://127.0.0.1:8019/kvadrat.js:9:31258)
    at Object.doRewind (http://127.0.0.1:8019/kvadrat.js:9:32494)
    at http://127.0.0.1:8019/kvadrat.js:9:33086
    at http://127.0.0.1:8019/kvadrat.js:9:34556`,
      firefox: `_emscripten_return_address@http://127.0.0.1:8019/kvadrat.js:9:25370
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[151]:0xcc6f
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[38]:0x11d2
_kvadrat_host_run_guarded@http://127.0.0.1:8019/kvadrat.js:9:35392
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[156]:0xcda8
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[822]:0x3b763
createKvadrat/instrumentWasmExports/ret[x]@http://127.0.0.1:8019/kvadrat.js:9:31258
invoke_iii@http://127.0.0.1:8019/kvadrat.js:9:44804
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[110]:0xa3da
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[819]:0x3b54a
createKvadrat/instrumentWasmExports/ret[x]@http://127.0.0.1:8019/kvadrat.js:9:31258
invoke_vi@http://127.0.0.1:8019/kvadrat.js:9:44401
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[40]:0x148b
_kvadrat_host_run_guarded@http://127.0.0.1:8019/kvadrat.js:9:35392
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[156]:0xcda8
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[822]:0x3b763
createKvadrat/instrumentWasmExports/ret[x]@http://127.0.0.1:8019/kvadrat.js:9:31258
invoke_iii@http://127.0.0.1:8019/kvadrat.js:9:44804
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[110]:0xa3da
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[819]:0x3b54a
createKvadrat/instrumentWasmExports/ret[x]@http://127.0.0.1:8019/kvadrat.js:9:31258
invoke_vi@http://127.0.0.1:8019/kvadrat.js:9:44401
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[41]:0x167b
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[35]:0xc58
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[36]:0xcd8
createKvadrat/instrumentWasmExports/ret[x]@http://127.0.0.1:8019/kvadrat.js:9:31258
doRewind@http://127.0.0.1:8019/kvadrat.js:9:32494
createKvadrat/handleSleep/<@http://127.0.0.1:8019/kvadrat.js:9:33086
createKvadrat/_kvadrat_host_read_input/createKvadrat</<@http://127.0.0.1:8019/kvadrat.js:9:34562`,
      webkit: `_emscripten_return_address@http://127.0.0.1:8019/kvadrat.js:9:25370
151@<?>:wasm-function[151]
38@<?>:wasm-function[38]
_kvadrat_host_run_guarded@http://127.0.0.1:8019/kvadrat.js:9:35392
156@<?>:wasm-function[156]
822@<?>:wasm-function[822]
@http://127.0.0.1:8019/kvadrat.js:9:31263
invoke_iii@http://127.0.0.1:8019/kvadrat.js:9:44815
110@<?>:wasm-function[110]
819@<?>:wasm-function[819]
@http://127.0.0.1:8019/kvadrat.js:9:31263
invoke_vi@http://127.0.0.1:8019/kvadrat.js:9:44401
40@<?>:wasm-function[40]
_kvadrat_host_run_guarded@http://127.0.0.1:8019/kvadrat.js:9:35392
156@<?>:wasm-function[156]
822@<?>:wasm-function[822]
@http://127.0.0.1:8019/kvadrat.js:9:31263
invoke_iii@http://127.0.0.1:8019/kvadrat.js:9:44815
110@<?>:wasm-function[110]
819@<?>:wasm-function[819]
@http://127.0.0.1:8019/kvadrat.js:9:31263
invoke_vi@http://127.0.0.1:8019/kvadrat.js:9:44401
41@<?>:wasm-function[41]
35@<?>:wasm-function[35]
36@<?>:wasm-function[36]
@http://127.0.0.1:8019/kvadrat.js:9:31263
doRewind@http://127.0.0.1:8019/kvadrat.js:9:32499
@http://127.0.0.1:8019/kvadrat.js:9:33094
@http://127.0.0.1:8019/kvadrat.js:9:34562`,
    },
  },
  {
    module: 'kvadrat',
    name: 'the invalid number, raised through CheckInOut in ReportFailure',
    level: 1,
    index: 39,
    stacks: {
      node: `Error
    at _emscripten_return_address (/home/kvadrat/build-web/kvadrat.js:9:25370)
    at wasm://wasm/000fdbc2:wasm-function[58]:0x4cf8
    at wasm://wasm/000fdbc2:wasm-function[39]:0x13d5
    at _kvadrat_host_run_guarded (/home/kvadrat/build-web/kvadrat.js:9:35392)
    at wasm://wasm/000fdbc2:wasm-function[156]:0xcda8
    at wasm://wasm/000fdbc2:wasm-function[822]:0x3b763
    at ret.<computed> (/home/kvadrat/build-web/kvadrat.js:9:31258)
    at invoke_iii (/home/kvadrat/build-web/kvadrat.js:9:44804)
    at wasm://wasm/000fdbc2:wasm-function[110]:0xa3da
    at wasm://wasm/000fdbc2:wasm-function[819]:0x3b54a
    at ret.<computed> (/home/kvadrat/build-web/kvadrat.js:9:31258)
    at invoke_vi (/home/kvadrat/build-web/kvadrat.js:9:44391)
    at wasm://wasm/000fdbc2:wasm-function[40]:0x1502
    at _kvadrat_host_run_guarded (/home/kvadrat/build-web/kvadrat.js:9:35392)
    at wasm://wasm/000fdbc2:wasm-function[156]:0xcda8
    at wasm://wasm/000fdbc2:wasm-function[822]:0x3b763
    at ret.<computed> (/home/kvadrat/build-web/kvadrat.js:9:31258)
    at Module.dynCall_iii (/home/kvadrat/build-web/kvadrat.js:9:42605)
    at invoke_iii (/home/kvadrat/build-web/kvadrat.js:9:44804)
    at wasm://wasm/000fdbc2:wasm-function[110]:0xa3da
    at wasm://wasm/000fdbc2:wasm-function[819]:0x3b54a
    at ret.<computed> (/home/kvadrat/build-web/kvadrat.js:9:31258)
    at Module.dynCall_vi (/home/kvadrat/build-web/kvadrat.js:9:42181)
    at invoke_vi (/home/kvadrat/build-web/kvadrat.js:9:44391)
    at wasm://wasm/000fdbc2:wasm-function[41]:0x167b
    at wasm://wasm/000fdbc2:wasm-function[35]:0xc58
    at wasm://wasm/000fdbc2:wasm-function[36]:0xcd8
    at ret.<computed> (/home/kvadrat/build-web/kvadrat.js:9:31258)
    at Module._main (/home/kvadrat/build-web/kvadrat.js:9:39614)
    at callMain (/home/kvadrat/build-web/kvadrat.js:9:45544)
    at doRun (/home/kvadrat/build-web/kvadrat.js:9:45991)
    at run (/home/kvadrat/build-web/kvadrat.js:9:46163)
    at runCaller (/home/kvadrat/build-web/kvadrat.js:9:45399)
    at removeRunDependency (/home/kvadrat/build-web/kvadrat.js:9:10874)
    at receiveInstance (/home/kvadrat/build-web/kvadrat.js:9:12529)
    at receiveInstantiationResult (/home/kvadrat/build-web/kvadrat.js:9:12650)`,
      chromium: `Error
    at _emscripten_return_address (http://127.0.0.1:8019/kvadrat.js:9:25370)
    at wasm://wasm/000fdbc2:wasm-function[58]:0x4cf8
    at wasm://wasm/000fdbc2:wasm-function[39]:0x13d5
    at _kvadrat_host_run_guarded (http://127.0.0.1:8019/kvadrat.js:9:35392)
    at wasm://wasm/000fdbc2:wasm-function[156]:0xcda8
    at wasm://wasm/000fdbc2:wasm-function[822]:0x3b763
    at ret.<computed> (http://127.0.0.1:8019/kvadrat.js:9:31258)
    at invoke_iii (http://127.0.0.1:8019/kvadrat.js:9:44804)
    at wasm://wasm/000fdbc2:wasm-function[110]:0xa3da
    at wasm://wasm/000fdbc2:wasm-function[819]:0x3b54a
    at ret.<computed> (http://127.0.0.1:8019/kvadrat.js:9:31258)
    at invoke_vi (http://127.0.0.1:8019/kvadrat.js:9:44391)
    at wasm://wasm/000fdbc2:wasm-function[40]:0x1502
    at _kvadrat_host_run_guarded (http://127.0.0.1:8019/kvadrat.js:9:35392)
    at wasm://wasm/000fdbc2:wasm-function[156]:0xcda8
    at wasm://wasm/000fdbc2:wasm-function[822]:0x3b763
    at ret.<computed> (http://127.0.0.1:8019/kvadrat.js:9:31258)
    at invoke_iii (http://127.0.0.1:8019/kvadrat.js:9:44804)
    at wasm://wasm/000fdbc2:wasm-function[110]:0xa3da
    at wasm://wasm/000fdbc2:wasm-function[819]:0x3b54a
    at ret.<computed> (http://127.0.0.1:8019/kvadrat.js:9:31258)
    at invoke_vi (http://127.0.0.1:8019/kvadrat.js:9:44391)
    at wasm://wasm/000fdbc2:wasm-function[41]:0x167b
    at wasm://wasm/000fdbc2:wasm-function[35]:0xc58
    at wasm://wasm/000fdbc2:wasm-function[36]:0xcd8
    at ret.<computed> (http://127.0.0.1:8019/kvadrat.js:9:31258)
    at Object.doRewind (http://127.0.0.1:8019/kvadrat.js:9:32494)
    at http://127.0.0.1:8019/kvadrat.js:9:33086
    at http://127.0.0.1:8019/kvadrat.js:9:34556`,
      firefox: `_emscripten_return_address@http://127.0.0.1:8019/kvadrat.js:9:25370
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[58]:0x4cf8
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[39]:0x13d5
_kvadrat_host_run_guarded@http://127.0.0.1:8019/kvadrat.js:9:35392
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[156]:0xcda8
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[822]:0x3b763
createKvadrat/instrumentWasmExports/ret[x]@http://127.0.0.1:8019/kvadrat.js:9:31258
invoke_iii@http://127.0.0.1:8019/kvadrat.js:9:44804
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[110]:0xa3da
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[819]:0x3b54a
createKvadrat/instrumentWasmExports/ret[x]@http://127.0.0.1:8019/kvadrat.js:9:31258
invoke_vi@http://127.0.0.1:8019/kvadrat.js:9:44401
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[40]:0x1502
_kvadrat_host_run_guarded@http://127.0.0.1:8019/kvadrat.js:9:35392
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[156]:0xcda8
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[822]:0x3b763
createKvadrat/instrumentWasmExports/ret[x]@http://127.0.0.1:8019/kvadrat.js:9:31258
invoke_iii@http://127.0.0.1:8019/kvadrat.js:9:44804
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[110]:0xa3da
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[819]:0x3b54a
createKvadrat/instrumentWasmExports/ret[x]@http://127.0.0.1:8019/kvadrat.js:9:31258
invoke_vi@http://127.0.0.1:8019/kvadrat.js:9:44401
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[41]:0x167b
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[35]:0xc58
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[36]:0xcd8
createKvadrat/instrumentWasmExports/ret[x]@http://127.0.0.1:8019/kvadrat.js:9:31258
doRewind@http://127.0.0.1:8019/kvadrat.js:9:32494
createKvadrat/handleSleep/<@http://127.0.0.1:8019/kvadrat.js:9:33086
createKvadrat/_kvadrat_host_read_input/createKvadrat</<@http://127.0.0.1:8019/kvadrat.js:9:34562`,
      webkit: `_emscripten_return_address@http://127.0.0.1:8019/kvadrat.js:9:25370
58@<?>:wasm-function[58]
39@<?>:wasm-function[39]
_kvadrat_host_run_guarded@http://127.0.0.1:8019/kvadrat.js:9:35392
156@<?>:wasm-function[156]
822@<?>:wasm-function[822]
@http://127.0.0.1:8019/kvadrat.js:9:31263
invoke_iii@http://127.0.0.1:8019/kvadrat.js:9:44815
110@<?>:wasm-function[110]
819@<?>:wasm-function[819]
@http://127.0.0.1:8019/kvadrat.js:9:31263
invoke_vi@http://127.0.0.1:8019/kvadrat.js:9:44401
40@<?>:wasm-function[40]
_kvadrat_host_run_guarded@http://127.0.0.1:8019/kvadrat.js:9:35392
156@<?>:wasm-function[156]
822@<?>:wasm-function[822]
@http://127.0.0.1:8019/kvadrat.js:9:31263
invoke_iii@http://127.0.0.1:8019/kvadrat.js:9:44815
110@<?>:wasm-function[110]
819@<?>:wasm-function[819]
@http://127.0.0.1:8019/kvadrat.js:9:31263
invoke_vi@http://127.0.0.1:8019/kvadrat.js:9:44401
41@<?>:wasm-function[41]
35@<?>:wasm-function[35]
36@<?>:wasm-function[36]
@http://127.0.0.1:8019/kvadrat.js:9:31263
doRewind@http://127.0.0.1:8019/kvadrat.js:9:32499
@http://127.0.0.1:8019/kvadrat.js:9:33094
@http://127.0.0.1:8019/kvadrat.js:9:34562`,
    },
  },
  {
    module: 'kvadrat',
    name: 'ReportUnhandledFailure\'s caller, RunProgram, through invoke_vi and dynCall_vi',
    level: 1,
    index: 41,
    stacks: {
      node: `Error
    at _emscripten_return_address (/home/kvadrat/build-web/kvadrat.js:9:25370)
    at wasm://wasm/000fdbc2:wasm-function[43]:0x1c19
    at wasm://wasm/000fdbc2:wasm-function[819]:0x3b54a
    at ret.<computed> (/home/kvadrat/build-web/kvadrat.js:9:31258)
    at invoke_vi (/home/kvadrat/build-web/kvadrat.js:9:44391)
    at wasm://wasm/000fdbc2:wasm-function[41]:0x1701
    at wasm://wasm/000fdbc2:wasm-function[35]:0xc58
    at wasm://wasm/000fdbc2:wasm-function[36]:0xcd8
    at ret.<computed> (/home/kvadrat/build-web/kvadrat.js:9:31258)
    at Module._main (/home/kvadrat/build-web/kvadrat.js:9:39614)
    at callMain (/home/kvadrat/build-web/kvadrat.js:9:45544)
    at doRun (/home/kvadrat/build-web/kvadrat.js:9:45991)
    at run (/home/kvadrat/build-web/kvadrat.js:9:46163)
    at runCaller (/home/kvadrat/build-web/kvadrat.js:9:45399)
    at removeRunDependency (/home/kvadrat/build-web/kvadrat.js:9:10874)
    at receiveInstance (/home/kvadrat/build-web/kvadrat.js:9:12529)
    at receiveInstantiationResult (/home/kvadrat/build-web/kvadrat.js:9:12650)`,
      chromium: `Error
    at _emscripten_return_address (http://127.0.0.1:8019/kvadrat.js:9:25370)
    at wasm://wasm/000fdbc2:wasm-function[43]:0x1c19
    at wasm://wasm/000fdbc2:wasm-function[819]:0x3b54a
    at ret.<computed> (http://127.0.0.1:8019/kvadrat.js:9:31258)
    at invoke_vi (http://127.0.0.1:8019/kvadrat.js:9:44391)
    at wasm://wasm/000fdbc2:wasm-function[41]:0x1701
    at wasm://wasm/000fdbc2:wasm-function[35]:0xc58
    at wasm://wasm/000fdbc2:wasm-function[36]:0xcd8
    at ret.<computed> (http://127.0.0.1:8019/kvadrat.js:9:31258)
    at Object.doRewind (http://127.0.0.1:8019/kvadrat.js:9:32494)
    at http://127.0.0.1:8019/kvadrat.js:9:33086
    at http://127.0.0.1:8019/kvadrat.js:9:34556`,
      firefox: `_emscripten_return_address@http://127.0.0.1:8019/kvadrat.js:9:25370
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[43]:0x1c19
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[819]:0x3b54a
createKvadrat/instrumentWasmExports/ret[x]@http://127.0.0.1:8019/kvadrat.js:9:31258
invoke_vi@http://127.0.0.1:8019/kvadrat.js:9:44401
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[41]:0x1701
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[35]:0xc58
@http://127.0.0.1:8019/kvadrat.js line 9 > WebAssembly.instantiate:wasm-function[36]:0xcd8
createKvadrat/instrumentWasmExports/ret[x]@http://127.0.0.1:8019/kvadrat.js:9:31258
doRewind@http://127.0.0.1:8019/kvadrat.js:9:32494
createKvadrat/handleSleep/<@http://127.0.0.1:8019/kvadrat.js:9:33086
createKvadrat/_kvadrat_host_read_input/createKvadrat</<@http://127.0.0.1:8019/kvadrat.js:9:34562`,
      webkit: `_emscripten_return_address@http://127.0.0.1:8019/kvadrat.js:9:25370
43@<?>:wasm-function[43]
819@<?>:wasm-function[819]
@http://127.0.0.1:8019/kvadrat.js:9:31263
invoke_vi@http://127.0.0.1:8019/kvadrat.js:9:44401
41@<?>:wasm-function[41]
35@<?>:wasm-function[35]
36@<?>:wasm-function[36]
@http://127.0.0.1:8019/kvadrat.js:9:31263
doRewind@http://127.0.0.1:8019/kvadrat.js:9:32499
@http://127.0.0.1:8019/kvadrat.js:9:33094
@http://127.0.0.1:8019/kvadrat.js:9:34562`,
    },
  },
  {
    module: 'failure_probe',
    name: 'the trap in DivideIntegerByZero',
    level: 0,
    index: 41,
    stacks: {
      node: `RuntimeError: divide by zero
    at wasm://wasm/00087536:wasm-function[41]:0xb6c
    at _kvadrat_host_run_guarded (/home/kvadrat/build-web/failure_probe.js:9:31222)
    at wasm://wasm/00087536:wasm-function[196]:0xae4a
    at invoke_iii (/home/kvadrat/build-web/failure_probe.js:9:37533)
    at wasm://wasm/00087536:wasm-function[151]:0x8776
    at invoke_vi (/home/kvadrat/build-web/failure_probe.js:9:37821)
    at wasm://wasm/00087536:wasm-function[85]:0x2a54
    at wasm://wasm/00087536:wasm-function[63]:0x2280
    at _kvadrat_host_run_guarded (/home/kvadrat/build-web/failure_probe.js:9:31222)
    at wasm://wasm/00087536:wasm-function[196]:0xae4a`,
      chromium: `RuntimeError: divide by zero
    at wasm://wasm/00087536:wasm-function[41]:0xb6c
    at _kvadrat_host_run_guarded (http://127.0.0.1:8019/failure_probe.js:9:31222)
    at wasm://wasm/00087536:wasm-function[196]:0xae4a
    at invoke_iii (http://127.0.0.1:8019/failure_probe.js:9:37533)
    at wasm://wasm/00087536:wasm-function[151]:0x8776
    at invoke_vi (http://127.0.0.1:8019/failure_probe.js:9:37821)
    at wasm://wasm/00087536:wasm-function[85]:0x2a54
    at wasm://wasm/00087536:wasm-function[63]:0x2280
    at _kvadrat_host_run_guarded (http://127.0.0.1:8019/failure_probe.js:9:31222)
    at wasm://wasm/00087536:wasm-function[196]:0xae4a`,
      firefox: `@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[41]:0xb6c
_kvadrat_host_run_guarded@http://127.0.0.1:8019/failure_probe.js:9:31222
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[196]:0xae4a
invoke_iii@http://127.0.0.1:8019/failure_probe.js:9:37533
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[151]:0x8776
invoke_vi@http://127.0.0.1:8019/failure_probe.js:9:37821
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[85]:0x2a54
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[63]:0x2280
_kvadrat_host_run_guarded@http://127.0.0.1:8019/failure_probe.js:9:31222
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[196]:0xae4a
invoke_iii@http://127.0.0.1:8019/failure_probe.js:9:37533
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[151]:0x8776
invoke_vi@http://127.0.0.1:8019/failure_probe.js:9:37821
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[87]:0x2bb0
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[62]:0x2270
createKvadrat/Module._main@http://127.0.0.1:8019/failure_probe.js:9:35498
callMain@http://127.0.0.1:8019/failure_probe.js:9:38764
doRun@http://127.0.0.1:8019/failure_probe.js:9:39206
run@http://127.0.0.1:8019/failure_probe.js:9:39370
runCaller@http://127.0.0.1:8019/failure_probe.js:9:38410
removeRunDependency@http://127.0.0.1:8019/failure_probe.js:9:10835
receiveInstance@http://127.0.0.1:8019/failure_probe.js:9:12467
receiveInstantiationResult@http://127.0.0.1:8019/failure_probe.js:9:12584
promise callback*instantiateArrayBuffer@http://127.0.0.1:8019/failure_probe.js:9:12783
instantiateAsync@http://127.0.0.1:8019/failure_probe.js:9:13407
createWasm@http://127.0.0.1:8019/failure_probe.js:9:13652
createKvadrat@http://127.0.0.1:8019/failure_probe.js:9:35219
window.runProbe/<@http://127.0.0.1:8019/:10:18
window.runProbe@http://127.0.0.1:8019/:9:10
async*@pptr:evaluate;run%20(%2Ftmp%2Floc%2Fprobe-capture.js%3A28%3A26):1:16
@pptr:evaluate;run%20(%2Ftmp%2Floc%2Fprobe-capture.js%3A28%3A26):3:3`,
      webkit: `41@<?>:wasm-function[41]
_kvadrat_host_run_guarded@http://127.0.0.1:8019/failure_probe.js:9:31222
196@<?>:wasm-function[196]
invoke_iii@http://127.0.0.1:8019/failure_probe.js:9:37533
151@<?>:wasm-function[151]
invoke_vi@http://127.0.0.1:8019/failure_probe.js:9:37821
85@<?>:wasm-function[85]
63@<?>:wasm-function[63]
_kvadrat_host_run_guarded@http://127.0.0.1:8019/failure_probe.js:9:31222
196@<?>:wasm-function[196]
invoke_iii@http://127.0.0.1:8019/failure_probe.js:9:37533
151@<?>:wasm-function[151]
invoke_vi@http://127.0.0.1:8019/failure_probe.js:9:37821
87@<?>:wasm-function[87]
62@<?>:wasm-function[62]
@http://127.0.0.1:8019/failure_probe.js:9:35503
callMain@http://127.0.0.1:8019/failure_probe.js:9:38764
doRun@http://127.0.0.1:8019/failure_probe.js:9:39206
run@http://127.0.0.1:8019/failure_probe.js:9:39375
runCaller@http://127.0.0.1:8019/failure_probe.js:9:38413
removeRunDependency@http://127.0.0.1:8019/failure_probe.js:9:10843
receiveInstance@http://127.0.0.1:8019/failure_probe.js:9:12467
receiveInstantiationResult@http://127.0.0.1:8019/failure_probe.js:9:12584`,
    },
  },
  {
    module: 'failure_probe',
    name: 'CodeAddressHere\'s caller, RaiseAtAShownLocation, through invoke_i',
    level: 1,
    index: 65,
    stacks: {
      node: `Error
    at _emscripten_return_address (/home/kvadrat/build-web/failure_probe.js:9:25239)
    at wasm://wasm/00087536:wasm-function[194]:0xae14
    at invoke_i (/home/kvadrat/build-web/failure_probe.js:9:37681)
    at wasm://wasm/00087536:wasm-function[65]:0x22b4
    at _kvadrat_host_run_guarded (/home/kvadrat/build-web/failure_probe.js:9:31222)
    at wasm://wasm/00087536:wasm-function[196]:0xae4a
    at invoke_iii (/home/kvadrat/build-web/failure_probe.js:9:37533)
    at wasm://wasm/00087536:wasm-function[151]:0x8776
    at invoke_vi (/home/kvadrat/build-web/failure_probe.js:9:37821)
    at wasm://wasm/00087536:wasm-function[85]:0x2a54
    at wasm://wasm/00087536:wasm-function[63]:0x2280
    at _kvadrat_host_run_guarded (/home/kvadrat/build-web/failure_probe.js:9:31222)
    at wasm://wasm/00087536:wasm-function[196]:0xae4a
    at invoke_iii (/home/kvadrat/build-web/failure_probe.js:9:37533)
    at wasm://wasm/00087536:wasm-function[151]:0x8776
    at invoke_vi (/home/kvadrat/build-web/failure_probe.js:9:37821)
    at wasm://wasm/00087536:wasm-function[87]:0x2bb0
    at wasm://wasm/00087536:wasm-function[62]:0x2270
    at Module._main (/home/kvadrat/build-web/failure_probe.js:9:35498)
    at callMain (/home/kvadrat/build-web/failure_probe.js:9:38751)
    at doRun (/home/kvadrat/build-web/failure_probe.js:9:39198)
    at run (/home/kvadrat/build-web/failure_probe.js:9:39370)
    at runCaller (/home/kvadrat/build-web/failure_probe.js:9:38410)
    at removeRunDependency (/home/kvadrat/build-web/failure_probe.js:9:10835)
    at receiveInstance (/home/kvadrat/build-web/failure_probe.js:9:12448)
    at receiveInstantiationResult (/home/kvadrat/build-web/failure_probe.js:9:12569)`,
      chromium: `Error
    at _emscripten_return_address (http://127.0.0.1:8019/failure_probe.js:9:25239)
    at wasm://wasm/00087536:wasm-function[194]:0xae14
    at invoke_i (http://127.0.0.1:8019/failure_probe.js:9:37681)
    at wasm://wasm/00087536:wasm-function[65]:0x22b4
    at _kvadrat_host_run_guarded (http://127.0.0.1:8019/failure_probe.js:9:31222)
    at wasm://wasm/00087536:wasm-function[196]:0xae4a
    at invoke_iii (http://127.0.0.1:8019/failure_probe.js:9:37533)
    at wasm://wasm/00087536:wasm-function[151]:0x8776
    at invoke_vi (http://127.0.0.1:8019/failure_probe.js:9:37821)
    at wasm://wasm/00087536:wasm-function[85]:0x2a54
    at wasm://wasm/00087536:wasm-function[63]:0x2280
    at _kvadrat_host_run_guarded (http://127.0.0.1:8019/failure_probe.js:9:31222)
    at wasm://wasm/00087536:wasm-function[196]:0xae4a
    at invoke_iii (http://127.0.0.1:8019/failure_probe.js:9:37533)
    at wasm://wasm/00087536:wasm-function[151]:0x8776
    at invoke_vi (http://127.0.0.1:8019/failure_probe.js:9:37821)
    at wasm://wasm/00087536:wasm-function[87]:0x2bb0
    at wasm://wasm/00087536:wasm-function[62]:0x2270
    at Module._main (http://127.0.0.1:8019/failure_probe.js:9:35498)
    at callMain (http://127.0.0.1:8019/failure_probe.js:9:38751)
    at doRun (http://127.0.0.1:8019/failure_probe.js:9:39198)
    at run (http://127.0.0.1:8019/failure_probe.js:9:39370)
    at runCaller (http://127.0.0.1:8019/failure_probe.js:9:38410)
    at removeRunDependency (http://127.0.0.1:8019/failure_probe.js:9:10835)
    at receiveInstance (http://127.0.0.1:8019/failure_probe.js:9:12448)
    at receiveInstantiationResult (http://127.0.0.1:8019/failure_probe.js:9:12569)`,
      firefox: `_emscripten_return_address@http://127.0.0.1:8019/failure_probe.js:9:25239
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[194]:0xae14
invoke_i@http://127.0.0.1:8019/failure_probe.js:9:37681
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[65]:0x22b4
_kvadrat_host_run_guarded@http://127.0.0.1:8019/failure_probe.js:9:31222
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[196]:0xae4a
invoke_iii@http://127.0.0.1:8019/failure_probe.js:9:37533
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[151]:0x8776
invoke_vi@http://127.0.0.1:8019/failure_probe.js:9:37821
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[85]:0x2a54
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[63]:0x2280
_kvadrat_host_run_guarded@http://127.0.0.1:8019/failure_probe.js:9:31222
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[196]:0xae4a
invoke_iii@http://127.0.0.1:8019/failure_probe.js:9:37533
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[151]:0x8776
invoke_vi@http://127.0.0.1:8019/failure_probe.js:9:37821
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[87]:0x2bb0
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[62]:0x2270
createKvadrat/Module._main@http://127.0.0.1:8019/failure_probe.js:9:35498
callMain@http://127.0.0.1:8019/failure_probe.js:9:38764
doRun@http://127.0.0.1:8019/failure_probe.js:9:39206
run@http://127.0.0.1:8019/failure_probe.js:9:39370
runCaller@http://127.0.0.1:8019/failure_probe.js:9:38410
removeRunDependency@http://127.0.0.1:8019/failure_probe.js:9:10835
receiveInstance@http://127.0.0.1:8019/failure_probe.js:9:12467
receiveInstantiationResult@http://127.0.0.1:8019/failure_probe.js:9:12584
promise callback*instantiateArrayBuffer@http://127.0.0.1:8019/failure_probe.js:9:12783
instantiateAsync@http://127.0.0.1:8019/failure_probe.js:9:13407
createWasm@http://127.0.0.1:8019/failure_probe.js:9:13652
createKvadrat@http://127.0.0.1:8019/failure_probe.js:9:35219
window.runProbe/<@http://127.0.0.1:8019/:10:18
window.runProbe@http://127.0.0.1:8019/:9:10
async*@pptr:evaluate;run%20(%2Ftmp%2Floc%2Fprobe-capture.js%3A28%3A26):1:16
@pptr:evaluate;run%20(%2Ftmp%2Floc%2Fprobe-capture.js%3A28%3A26):3:3`,
      webkit: `_emscripten_return_address@http://127.0.0.1:8019/failure_probe.js:9:25239
194@<?>:wasm-function[194]
invoke_i@http://127.0.0.1:8019/failure_probe.js:9:37681
65@<?>:wasm-function[65]
_kvadrat_host_run_guarded@http://127.0.0.1:8019/failure_probe.js:9:31222
196@<?>:wasm-function[196]
invoke_iii@http://127.0.0.1:8019/failure_probe.js:9:37533
151@<?>:wasm-function[151]
invoke_vi@http://127.0.0.1:8019/failure_probe.js:9:37821
85@<?>:wasm-function[85]
63@<?>:wasm-function[63]
_kvadrat_host_run_guarded@http://127.0.0.1:8019/failure_probe.js:9:31222
196@<?>:wasm-function[196]
invoke_iii@http://127.0.0.1:8019/failure_probe.js:9:37533
151@<?>:wasm-function[151]
invoke_vi@http://127.0.0.1:8019/failure_probe.js:9:37821
87@<?>:wasm-function[87]
62@<?>:wasm-function[62]
@http://127.0.0.1:8019/failure_probe.js:9:35503
callMain@http://127.0.0.1:8019/failure_probe.js:9:38764
doRun@http://127.0.0.1:8019/failure_probe.js:9:39206
run@http://127.0.0.1:8019/failure_probe.js:9:39375
runCaller@http://127.0.0.1:8019/failure_probe.js:9:38413
removeRunDependency@http://127.0.0.1:8019/failure_probe.js:9:10843
receiveInstance@http://127.0.0.1:8019/failure_probe.js:9:12467
receiveInstantiationResult@http://127.0.0.1:8019/failure_probe.js:9:12584`,
    },
  },
  {
    module: 'failure_probe',
    name: 'ReportUnhandledFailure\'s caller, OnTerminate, through invoke_vi',
    level: 1,
    index: 88,
    stacks: {
      node: `Error
    at _emscripten_return_address (/home/kvadrat/build-web/failure_probe.js:9:25239)
    at wasm://wasm/00087536:wasm-function[89]:0x2e2a
    at invoke_vi (/home/kvadrat/build-web/failure_probe.js:9:37821)
    at wasm://wasm/00087536:wasm-function[88]:0x2d4f
    at invoke_v (/home/kvadrat/build-web/failure_probe.js:9:37382)
    at wasm://wasm/00087536:wasm-function[820]:0x1d7fe
    at wasm://wasm/00087536:wasm-function[818]:0x1d7e1
    at wasm://wasm/00087536:wasm-function[65]:0x2588
    at _kvadrat_host_run_guarded (/home/kvadrat/build-web/failure_probe.js:9:31222)
    at wasm://wasm/00087536:wasm-function[196]:0xae4a
    at invoke_iii (/home/kvadrat/build-web/failure_probe.js:9:37533)
    at wasm://wasm/00087536:wasm-function[151]:0x8776
    at invoke_vi (/home/kvadrat/build-web/failure_probe.js:9:37821)
    at wasm://wasm/00087536:wasm-function[85]:0x2a54
    at wasm://wasm/00087536:wasm-function[63]:0x2280
    at _kvadrat_host_run_guarded (/home/kvadrat/build-web/failure_probe.js:9:31222)
    at wasm://wasm/00087536:wasm-function[196]:0xae4a
    at invoke_iii (/home/kvadrat/build-web/failure_probe.js:9:37533)
    at wasm://wasm/00087536:wasm-function[151]:0x8776
    at invoke_vi (/home/kvadrat/build-web/failure_probe.js:9:37821)
    at wasm://wasm/00087536:wasm-function[87]:0x2bb0
    at wasm://wasm/00087536:wasm-function[62]:0x2270
    at Module._main (/home/kvadrat/build-web/failure_probe.js:9:35498)
    at callMain (/home/kvadrat/build-web/failure_probe.js:9:38751)
    at doRun (/home/kvadrat/build-web/failure_probe.js:9:39198)
    at run (/home/kvadrat/build-web/failure_probe.js:9:39370)
    at runCaller (/home/kvadrat/build-web/failure_probe.js:9:38410)
    at removeRunDependency (/home/kvadrat/build-web/failure_probe.js:9:10835)
    at receiveInstance (/home/kvadrat/build-web/failure_probe.js:9:12448)
    at receiveInstantiationResult (/home/kvadrat/build-web/failure_probe.js:9:12569)`,
      chromium: `Error
    at _emscripten_return_address (http://127.0.0.1:8019/failure_probe.js:9:25239)
    at wasm://wasm/00087536:wasm-function[89]:0x2e2a
    at invoke_vi (http://127.0.0.1:8019/failure_probe.js:9:37821)
    at wasm://wasm/00087536:wasm-function[88]:0x2d4f
    at invoke_v (http://127.0.0.1:8019/failure_probe.js:9:37382)
    at wasm://wasm/00087536:wasm-function[820]:0x1d7fe
    at wasm://wasm/00087536:wasm-function[818]:0x1d7e1
    at wasm://wasm/00087536:wasm-function[65]:0x2588
    at _kvadrat_host_run_guarded (http://127.0.0.1:8019/failure_probe.js:9:31222)
    at wasm://wasm/00087536:wasm-function[196]:0xae4a
    at invoke_iii (http://127.0.0.1:8019/failure_probe.js:9:37533)
    at wasm://wasm/00087536:wasm-function[151]:0x8776
    at invoke_vi (http://127.0.0.1:8019/failure_probe.js:9:37821)
    at wasm://wasm/00087536:wasm-function[85]:0x2a54
    at wasm://wasm/00087536:wasm-function[63]:0x2280
    at _kvadrat_host_run_guarded (http://127.0.0.1:8019/failure_probe.js:9:31222)
    at wasm://wasm/00087536:wasm-function[196]:0xae4a
    at invoke_iii (http://127.0.0.1:8019/failure_probe.js:9:37533)
    at wasm://wasm/00087536:wasm-function[151]:0x8776
    at invoke_vi (http://127.0.0.1:8019/failure_probe.js:9:37821)
    at wasm://wasm/00087536:wasm-function[87]:0x2bb0
    at wasm://wasm/00087536:wasm-function[62]:0x2270
    at Module._main (http://127.0.0.1:8019/failure_probe.js:9:35498)
    at callMain (http://127.0.0.1:8019/failure_probe.js:9:38751)
    at doRun (http://127.0.0.1:8019/failure_probe.js:9:39198)
    at run (http://127.0.0.1:8019/failure_probe.js:9:39370)
    at runCaller (http://127.0.0.1:8019/failure_probe.js:9:38410)
    at removeRunDependency (http://127.0.0.1:8019/failure_probe.js:9:10835)
    at receiveInstance (http://127.0.0.1:8019/failure_probe.js:9:12448)
    at receiveInstantiationResult (http://127.0.0.1:8019/failure_probe.js:9:12569)`,
      firefox: `_emscripten_return_address@http://127.0.0.1:8019/failure_probe.js:9:25239
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[89]:0x2e2a
invoke_vi@http://127.0.0.1:8019/failure_probe.js:9:37821
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[88]:0x2d4f
invoke_v@http://127.0.0.1:8019/failure_probe.js:9:37382
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[820]:0x1d7fe
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[818]:0x1d7e1
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[65]:0x2588
_kvadrat_host_run_guarded@http://127.0.0.1:8019/failure_probe.js:9:31222
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[196]:0xae4a
invoke_iii@http://127.0.0.1:8019/failure_probe.js:9:37533
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[151]:0x8776
invoke_vi@http://127.0.0.1:8019/failure_probe.js:9:37821
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[85]:0x2a54
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[63]:0x2280
_kvadrat_host_run_guarded@http://127.0.0.1:8019/failure_probe.js:9:31222
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[196]:0xae4a
invoke_iii@http://127.0.0.1:8019/failure_probe.js:9:37533
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[151]:0x8776
invoke_vi@http://127.0.0.1:8019/failure_probe.js:9:37821
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[87]:0x2bb0
@http://127.0.0.1:8019/failure_probe.js line 9 > WebAssembly.instantiate:wasm-function[62]:0x2270
createKvadrat/Module._main@http://127.0.0.1:8019/failure_probe.js:9:35498
callMain@http://127.0.0.1:8019/failure_probe.js:9:38764
doRun@http://127.0.0.1:8019/failure_probe.js:9:39206
run@http://127.0.0.1:8019/failure_probe.js:9:39370
runCaller@http://127.0.0.1:8019/failure_probe.js:9:38410
removeRunDependency@http://127.0.0.1:8019/failure_probe.js:9:10835
receiveInstance@http://127.0.0.1:8019/failure_probe.js:9:12467
receiveInstantiationResult@http://127.0.0.1:8019/failure_probe.js:9:12584
promise callback*instantiateArrayBuffer@http://127.0.0.1:8019/failure_probe.js:9:12783
instantiateAsync@http://127.0.0.1:8019/failure_probe.js:9:13407
createWasm@http://127.0.0.1:8019/failure_probe.js:9:13652
createKvadrat@http://127.0.0.1:8019/failure_probe.js:9:35219
window.runProbe/<@http://127.0.0.1:8019/:10:18
window.runProbe@http://127.0.0.1:8019/:9:10
async*@pptr:evaluate;run%20(%2Ftmp%2Floc%2Fprobe-capture.js%3A28%3A26):1:16
@pptr:evaluate;run%20(%2Ftmp%2Floc%2Fprobe-capture.js%3A28%3A26):3:3`,
      webkit: `_emscripten_return_address@http://127.0.0.1:8019/failure_probe.js:9:25239
89@<?>:wasm-function[89]
invoke_vi@http://127.0.0.1:8019/failure_probe.js:9:37821
88@<?>:wasm-function[88]
invoke_v@http://127.0.0.1:8019/failure_probe.js:9:37382
820@<?>:wasm-function[820]
818@<?>:wasm-function[818]
65@<?>:wasm-function[65]
_kvadrat_host_run_guarded@http://127.0.0.1:8019/failure_probe.js:9:31222
196@<?>:wasm-function[196]
invoke_iii@http://127.0.0.1:8019/failure_probe.js:9:37533
151@<?>:wasm-function[151]
invoke_vi@http://127.0.0.1:8019/failure_probe.js:9:37821
85@<?>:wasm-function[85]
63@<?>:wasm-function[63]
_kvadrat_host_run_guarded@http://127.0.0.1:8019/failure_probe.js:9:31222
196@<?>:wasm-function[196]
invoke_iii@http://127.0.0.1:8019/failure_probe.js:9:37533
151@<?>:wasm-function[151]
invoke_vi@http://127.0.0.1:8019/failure_probe.js:9:37821
87@<?>:wasm-function[87]
62@<?>:wasm-function[62]
@http://127.0.0.1:8019/failure_probe.js:9:35503
callMain@http://127.0.0.1:8019/failure_probe.js:9:38764
doRun@http://127.0.0.1:8019/failure_probe.js:9:39206
run@http://127.0.0.1:8019/failure_probe.js:9:39375
runCaller@http://127.0.0.1:8019/failure_probe.js:9:38413
removeRunDependency@http://127.0.0.1:8019/failure_probe.js:9:10843
receiveInstance@http://127.0.0.1:8019/failure_probe.js:9:12467
receiveInstantiationResult@http://127.0.0.1:8019/failure_probe.js:9:12584`,
    },
  },
];
