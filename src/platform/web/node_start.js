// Started by Node.js (`node kvadrat.js`), the script runs the program at once
// with the process's own standard streams. It reads the module from the file
// beside it, named as the script with .wasm for .js, and gives the module
// that file's name without the suffix. Loaded by a page, it only defines the
// factory that the page calls.
if (typeof process === 'object' && typeof require === 'function' && require.main === module) {
  const wasmFile = __filename.replace(/\.js$/, '') + '.wasm';
  createKvadrat({
    wasmBinary: require('fs').readFileSync(wasmFile),
    moduleName: require('path').basename(wasmFile, '.wasm'),
  });
}
