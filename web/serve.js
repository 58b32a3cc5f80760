// Serves a folder over HTTP on 127.0.0.1, for the page and its tests:
//   node web/serve.js FOLDER [PORT]
// Only files in the folder are served, with the types a browser needs to run
// the module; a port of 0 takes any free one. Prints the address it serves.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// Starts serving folder on port; resolves to the server once it listens.
function Serve(folder, port) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const name = decodeURIComponent(url.pathname).replace(/\/$/, '/index.html');
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, {'Content-Type': 'text/plain; charset=utf-8'});
      response.end('Nenalezeno\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

module.exports = {Serve};

if (require.main === module) {
  const [folder = 'build-web', port = '8019'] = process.argv.slice(2);
  Serve(folder, Number(port)).then((server) => {
    console.log('kvadrat: http://127.0.0.1:' + server.address().port + '/ (Ctrl+C ukončí)');
  });
}
