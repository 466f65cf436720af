// Serves a folder's files on the loopback addresses (127.0.0.1, and ::1
// where the machine has it), and nothing else: GET and HEAD of regular
// files inside the folder, with their content types; a file it may not read
// is 403, and the server goes on. Prints the address once it listens; a
// port in use is one line and exit status 1. Usage: node serve_static.mjs
// FOLDER [PORT] (port 0 or none: any free port).
import { open, realpath } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, sep } from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.ttf': 'font/ttf',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

const [folder, portText = '0'] = process.argv.slice(2);
if (!folder) {
  console.error('usage: serve_static.mjs FOLDER [PORT]');
  process.exit(2);
}
const root = await realpath(folder);

// The path of the file a request names, or null when it is not inside the
// folder (no "..", no link that leads out).
async function pathFor(url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (path.endsWith('/')) path += 'index.html';
  try {
    const file = await realpath(join(root, path));
    return file.startsWith(root + sep) ? file : null;
  } catch {
    return null;
  }
}

// The opened file and its status: {handle} for a regular file, else
// {status: 403} when it may not be read, {status: 404} when it is not there
// or not a regular file.
async function openFile(path) {
  if (path === null) return { status: 404 };
  let handle;
  try {
    handle = await open(path, 'r');
  } catch (error) {
    return { status: error.code === 'EACCES' || error.code === 'EPERM' ? 403 : 404 };
  }
  try {
    if ((await handle.stat()).isFile()) return { handle };
  } catch {
    // fall through: not servable
  }
  await handle.close();
  return { status: 404 };
}

const kStatusTexts = { 403: 'forbidden\n', 404: 'not found\n' };

const server = createServer(async (request, response) => {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const path = await pathFor(request.url);
  const { handle, status } = await openFile(path);
  if (!handle) {
    response.writeHead(status, { 'Content-Type': 'text/plain' }).end(kStatusTexts[status]);
    return;
  }
  response.writeHead(200, {
    'Content-Type': kTypes[extname(path)] ?? 'application/octet-stream',
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
  });
  if (request.method === 'HEAD') {
    await handle.close();
    response.end();
    return;
  }
  // A read that fails part-way ends the response; the server goes on.
  const stream = handle.createReadStream();
  stream.on('error', () => response.destroy());
  response.on('close', () => stream.destroy());
  stream.pipe(response);
});

const port = Number(portText);
// Resolves to the port `listener` listens on, or rejects with its error.
function listen(listener, host, chosenPort) {
  return new Promise((resolve, reject) => {
    listener.once('error', reject);
    listener.listen(chosenPort, host, () => {
      listener.off('error', reject);
      resolve(listener.address().port);
    });
  });
}

let servers;
try {
  const ipv4 = await listen(server, '127.0.0.1', port);
  servers = [server];
  // The same port on ::1, so that "localhost" works where it resolves to
  // ::1 first; a machine without IPv6 serves 127.0.0.1 alone.
  const ipv6 = createServer(server.listeners('request')[0]);
  await listen(ipv6, '::1', ipv4).then(() => servers.push(ipv6), () => {});
  console.log(`http://127.0.0.1:${ipv4}/`);
  if (process.stdout.isTTY) console.error('vellamir: serving the browser edition; Ctrl+C stops it');
} catch (error) {
  if (error.code === 'EADDRINUSE') {
    console.error(`port ${port} is in use; try --port 0`);
  } else {
    console.error(`cannot serve on port ${port}: ${error.message}`);
  }
  process.exit(1);
}
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => Promise.all(servers.map((each) => new Promise((done) => each.close(done)))).then(() =>
    process.exit(0)));
}
