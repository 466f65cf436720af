// The static server that web.sh and the tests use: the site's files with
// their types, and nothing outside the site.
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { after, before, it } from 'node:test';
import { startServer } from './harness.mjs';

let server;
before(async () => {
  server = await startServer();
});
after(() => server?.stop());

// A raw request, so that the path reaches the server as written.
function get(path, method = 'GET') {
  const { hostname, port } = new URL(server.url);
  return new Promise((resolve, reject) => {
    const outgoing = request({ hostname, port, path, method }, (response) => {
      response.resume();
      response.on('end', () => resolve({ status: response.statusCode, type: response.headers['content-type'] }));
    });
    outgoing.on('error', reject);
    outgoing.end();
  });
}

it('serves the site with its content types', async () => {
  assert.deepEqual(await get('/'), { status: 200, type: 'text/html; charset=utf-8' });
  assert.deepEqual(await get('/vellamir.wasm'), { status: 200, type: 'application/wasm' });
  assert.deepEqual(await get('/main.js?x=1'), { status: 200, type: 'text/javascript; charset=utf-8' });
});

it('serves nothing outside the site, and only reads', async () => {
  for (const path of ['/../CMakeCache.txt', '/%2e%2e/CMakeCache.txt', '/..%2fCMakeCache.txt', '/nothing.js', '/%zz']) {
    assert.equal((await get(path)).status, 404, path);
  }
  assert.equal((await get('/index.html', 'POST')).status, 405);
});
