// The static server that web.sh and the tests use: the site's files with
// their types, and nothing outside the site; a file it may not read, a
// port in use and ::1.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { chmodSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { networkInterfaces, tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, it } from 'node:test';
import { serverScript, startServer } from './harness.mjs';

let server;
before(async () => {
  server = await startServer();
});
after(() => server?.stop());

// A raw request, so that the path reaches the server as written.
function get(path, method = 'GET', { url = server.url, hostname = new URL(url).hostname } = {}) {
  const { port } = new URL(url);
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

it('answers 403 for a file it may not read, and goes on serving', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'vellamir-served-'));
  chmodSync(folder, 0o755);
  writeFileSync(join(folder, 'index.html'), '<p>here</p>');
  writeFileSync(join(folder, 'secret.txt'), 'no');
  chmodSync(join(folder, 'secret.txt'), 0o000);
  // Root reads every file whatever its mode: the server runs as nobody then.
  const own = await startServer(folder, process.getuid() === 0 ? { asUser: 65534 } : {});
  try {
    assert.equal((await get('/secret.txt', 'GET', { url: own.url })).status, 403);
    assert.equal((await get('/', 'GET', { url: own.url })).status, 200);
  } finally {
    own.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});

it('says in one line that a port is in use', () => {
  const { port } = new URL(server.url);
  const second = spawnSync(process.execPath, [serverScript, process.env.VELLAMIR_SITE, port], { encoding: 'utf8' });
  assert.equal(second.status, 1);
  assert.equal(second.stderr, `port ${port} is in use; try --port 0\n`);
  assert.equal(second.stdout, '');
});

it('serves ::1 too where the machine has it', async (context) => {
  const hasIpv6Loopback = Object.values(networkInterfaces()).flat().some((each) => each.address === '::1');
  if (!hasIpv6Loopback) {
    context.skip('this machine has no ::1');
    return;
  }
  assert.equal((await get('/', 'GET', { hostname: '::1' })).status, 200);
});
