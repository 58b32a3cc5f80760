// Serves the page's site (build-web/site/) over HTTP on 127.0.0.1, for the
// page and its tests:
//   node web/serve.js FOLDER [PORT]
// Only the files of the folder are served (serve-static: no path out of it,
// no dot file, 400 for a malformed request), compressed where the browser
// takes it (compression), and revalidated on each load (ETag) rather than
// never kept, so that a browser may keep the page for its back button. A port
// of 0 takes any free one. Prints the address it serves; a port that is
// taken is one line and exit status 1.
'use strict';

const http = require('node:http');
const compression = require('compression');
const finalhandler = require('finalhandler');
const serveStatic = require('serve-static');

const HOST = '127.0.0.1';

// Starts serving folder on port; resolves to the server once it listens.
function serve(folder, port) {
  const files = serveStatic(folder, {index: ['index.html'], redirect: false, fallthrough: false});
  const compress = compression();
  const server = http.createServer((request, response) => {
    const done = finalhandler(request, response);
    compress(request, response, (error) => {
      if (error) return done(error);
      files(request, response, done);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, HOST, () => {
      server.off('error', reject);
      resolve(server);
    });
  });
}

module.exports = {serve};

if (require.main === module) {
  const [folder = 'build-web/site', port = '8019'] = process.argv.slice(2);
  serve(folder, Number(port))
      .then((server) => {
        console.log(`kvadrat: http://${HOST}:${server.address().port}/ (Ctrl+C ukončí)`);
      })
      .catch((error) => {
        const why = error.code === 'EADDRINUSE' ? 'port ' + port + ' je obsazený' : error.message;
        console.error(`kvadrat: ${HOST}:${port} nelze obsloužit: ${why}`);
        process.exit(1);
      });
}
