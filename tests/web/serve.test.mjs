// The page's server (web/serve.js) on a folder of its own: what it serves,
// what it refuses, and how it ends when it cannot listen.
import assert from 'node:assert';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import serveModule from '../../web/serve.js';

const SERVE_SCRIPT = fileURLToPath(new URL('../../web/serve.js', import.meta.url));
const SCRIPT = 'const answer = 42;\n'.repeat(200);
const SECRET = 'not for the web';

let root;
let server;

before(async () => {
  // root/site is served; root/secret.txt lies beside it, root/site/.git in it.
  root = fs.mkdtempSync(path.join(os.tmpdir(), 'kvadrat-serve-'));
  fs.mkdirSync(path.join(root, 'site', '.git'), {recursive: true});
  fs.writeFileSync(path.join(root, 'site', 'index.html'), '<!DOCTYPE html><title>x</title>');
  fs.writeFileSync(path.join(root, 'site', 'console.js'), SCRIPT);
  fs.writeFileSync(path.join(root, 'site', 'kvadrat.wasm'), Buffer.alloc(4096, 1));
  fs.writeFileSync(path.join(root, 'site', '.git', 'config'), SECRET);
  fs.writeFileSync(path.join(root, 'secret.txt'), SECRET);
  server = await serveModule.serve(path.join(root, 'site'), 0);
});

after(() => {
  server.close();
  fs.rmSync(root, {recursive: true, force: true});
});

// A GET of the raw path, as sent, with headers; resolves to the status, the
// headers and the body as received.
function get(rawPath, headers = {}) {
  return new Promise((resolve, reject) => {
    const request = http.request(
        {host: '127.0.0.1', port: server.address().port, path: rawPath, headers}, (response) => {
          const chunks = [];
          response.on('data', (chunk) => chunks.push(chunk));
          response.on('end', () => resolve({
                               status: response.statusCode,
                               headers: response.headers,
                               body: Buffer.concat(chunks),
                             }));
        });
    request.on('error', reject);
    request.end();
  });
}

test(
    'the folder\'s files are served, / as index.html, revalidated rather than never kept',
    async () => {
      const page = await get('/');
      assert.strictEqual(page.status, 200);
      assert.match(page.headers['content-type'], /^text\/html/);
      assert.ok(page.headers.etag);
      assert.doesNotMatch(page.headers['cache-control'] || '', /no-store/);
      const again = await get('/', {'if-none-match': page.headers.etag});
      assert.strictEqual(again.status, 304);
      const module = await get('/kvadrat.wasm');
      assert.strictEqual(module.headers['content-type'], 'application/wasm');
    });

test('a script is sent compressed to a browser that takes gzip', async () => {
  const script = await get('/console.js', {'accept-encoding': 'gzip'});
  assert.strictEqual(script.status, 200);
  assert.strictEqual(script.headers['content-encoding'], 'gzip');
  assert.ok(script.body.length < SCRIPT.length / 4);
  assert.strictEqual(zlib.gunzipSync(script.body).toString(), SCRIPT);
});

test('a malformed request is 400, and the server goes on', async () => {
  for (const bad of ['/%', '/%E0%A4%A', '/console.js%']) {
    assert.strictEqual((await get(bad)).status, 400, bad);
  }
  assert.strictEqual((await get('/console.js')).status, 200);
});

test('nothing outside the folder and no dot file is served', async () => {
  for (const outside
           of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/.git/config',
               '/CMakeCache.txt']) {
    const response = await get(outside);
    assert.ok(response.status === 403 || response.status === 404, outside + ': ' + response.status);
    assert.ok(!response.body.toString().includes(SECRET), outside);
  }
});

test('a port that is taken is one line on standard error and exit status 1', () => {
  const run = spawnSync(
      process.execPath, [SERVE_SCRIPT, root, String(server.address().port)],
      {encoding: 'utf8', timeout: 30000});
  assert.strictEqual(run.status, 1);
  assert.strictEqual(run.stdout, '');
  assert.match(run.stderr, /^kvadrat: 127\.0\.0\.1:\d+ nelze obsloužit: port \d+ je obsazený\n$/);
});
