// The static server that web.sh and the tests use: the site's files with
// their types, and nothing outside the site; a file it may not read, a
// port in use and ::1.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { chmodSync, copyFileSync, mkdirSync, mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { networkInterfaces, tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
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

// Whether every folder above `path` lets others through, and `program` is
// theirs to run, so that a server running as another user can start there.
function othersCanReach(path, program) {
  const parents = [];
  for (let folder = dirname(path); ; folder = dirname(folder)) {
    parents.push(folder);
    if (folder === dirname(folder)) break;
  }
  return parents.every((folder) => (statSync(folder).mode & 0o001) !== 0) && (statSync(program).mode & 0o001) !== 0;
}

it('answers 403 for a file it may not read, and goes on serving', async (context) => {
  // Root reads every file whatever its mode: the server runs as nobody then,
  // from a copy of its script beside the site in a folder of the test's
  // own, whatever the modes of the folders the checkout lies in.
  const root = process.getuid() === 0;
  const folder = mkdtempSync(join(tmpdir(), 'vellamir-served-'));
  try {
    if (root && !othersCanReach(folder, process.execPath)) {
      context.skip(`nobody cannot reach ${tmpdir()} or run ${process.execPath}`);
      return;
    }
    const served = join(folder, 'site');
    mkdirSync(served);
    const script = join(folder, 'serve_static.mjs');
    copyFileSync(serverScript, script);
    for (const path of [folder, served]) chmodSync(path, 0o755);
    chmodSync(script, 0o644);
    writeFileSync(join(served, 'index.html'), '<p>here</p>', { mode: 0o644 });
    writeFileSync(join(served, 'secret.txt'), 'no');
    chmodSync(join(served, 'secret.txt'), 0o000);
    const own = await startServer(served, root ? { asUser: 65534, script } : {});
    try {
      assert.equal((await get('/secret.txt', 'GET', { url: own.url })).status, 403);
      assert.equal((await get('/', 'GET', { url: own.url })).status, 200);
    } finally {
      await own.stop();
    }
  } finally {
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
