// What the browser tests share: a static server on 127.0.0.1 (stopped by
// its process id), Debian's Chromium as a new user with no network besides
// that server, downloads into a folder of the test's, and the batch runner
// to compare with.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const site = process.env.VELLAMIR_SITE;
export { serverScript };
const batchBinary = process.env.VELLAMIR_BATCH;
const serverScript = fileURLToPath(new URL('../../scripts/lib/serve_static.mjs', import.meta.url));

// How long a test waits for what the page is to do before it gives up: long
// enough for any loaded machine, since a test fails only by what the page
// does, never by how fast it does it.
export const kPatienceMs = 600000;

// The tests' own folders (the browser's profile, downloads, snapshots),
// removed when the browser is closed.
const folders = [];
export function temporaryFolder(kind) {
  const folder = mkdtempSync(join(tmpdir(), `vellamir-${kind}-`));
  folders.push(folder);
  return folder;
}

// The static server on `folder` (the site by default) and any free port.
// `asUser` runs it as that user id (the tests run it as nobody when they
// are root, whom no file mode stops), from `script` (a copy of the server
// that user can read) when given. `stop()` resolves once it has ended.
export async function startServer(folder = site, { asUser, script = serverScript } = {}) {
  const command = [process.execPath, script, folder, '0'];
  if (asUser !== undefined) command.unshift('setpriv', `--reuid=${asUser}`, `--regid=${asUser}`, '--clear-groups');
  const child = spawn(command[0], command.slice(1), { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    child.once('error', reject);
    child.once('exit', (code) => reject(new Error(`the server ended with ${code}`)));
    child.stdout.once('data', (data) => resolve(data.toString().trim()));
  });
  const ended = new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) resolve();
    else child.once('exit', resolve);
  });
  return {
    url,
    stop: () => {
      process.kill(child.pid, 'SIGTERM');
      return ended;
    },
  };
}

export function launchBrowser() {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    // A command that waits for the page (waitForFunction is one) may take
    // as long as the test's patience, however loaded the machine.
    protocolTimeout: kPatienceMs,
    userDataDir: temporaryFolder('chromium'),
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1'],
  });
}

// Closes the browser, ends its process by its id should it hang on, and
// removes the tests' folders.
export async function closeBrowser(browser) {
  const pid = browser.process()?.pid;
  await Promise.race([browser.close(), new Promise((resolve) => setTimeout(resolve, 10000))]);
  try {
    process.kill(pid, 'SIGKILL');
  } catch {
    // already gone
  }
  for (const folder of folders.splice(0)) rmSync(folder, { recursive: true, force: true });
}

// A new page of the site with `query`. Every request is recorded, and any
// that would leave the server is refused. `serviceWorker` lets the page's
// service worker run (the browser bypasses it while the test intercepts
// requests, so the requests are then only recorded); so does `workers`,
// since an intercepted request of a dedicated worker may never be let go
// (the browser's host rules still keep every request on this machine);
// `bypassCsp` lets a test add its own script (the accessibility checker).
export async function openPage(browser, server, query = '', viewport = {},
  { serviceWorker = false, workers = false, bypassCsp = false } = {}) {
  const context = await browser.createBrowserContext();
  await context.overridePermissions(server.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await context.newPage();
  page.setDefaultTimeout(kPatienceMs);
  // VELLAMIR_TEST_PROCESSORS stands in for a machine with that many
  // processors, as the page sees it.
  const processors = Number(process.env.VELLAMIR_TEST_PROCESSORS);
  if (processors > 0) {
    await page.evaluateOnNewDocument((count) => {
      Object.defineProperty(Navigator.prototype, 'hardwareConcurrency', { get: () => count });
    }, processors);
  }
  const requests = [];
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  if (bypassCsp) await page.setBypassCSP(true);
  if (serviceWorker || workers) {
    page.on('request', (request) => requests.push(request.url()));
  } else {
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      requests.push(request.url());
      if (request.url().startsWith(server.url) || /^(data|blob):/.test(request.url())) {
        request.continue();
      } else {
        request.abort();
      }
    });
  }
  const downloads = temporaryFolder('downloads');
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior',
    { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1, ...viewport });
  await page.goto(server.url + query, { waitUntil: 'load' });
  await page.waitForSelector('#lbl_Steps');
  // The keys a test presses go to the page a person would be looking at:
  // the newest, brought to the front, not one of the earlier tests' pages.
  await page.bringToFront();
  return { page, context, requests, errors, downloads };
}

export function waitForRunEnd(page, timeout = kPatienceMs) {
  return page.waitForFunction(
    () => document.documentElement.dataset.run === 'paused' && document.getElementById('lbl_Steps').textContent === '300',
    { timeout });
}

export function waitForPause(page) {
  return page.waitForFunction(() => document.documentElement.dataset.run === 'paused');
}

// The bytes of a finished download of that name.
export async function downloaded(folder, name, timeout = kPatienceMs) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const done = existsSync(join(folder, name)) && !readdirSync(folder).some((file) => file.endsWith('.crdownload'));
    if (done) return readFileSync(join(folder, name));
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no download ${name} in ${folder}`);
}

// The batch runner's standard output for these arguments.
export function runBatch(args) {
  return execFileSync(batchBinary, args, { stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 1 << 30 });
}

// The serious and critical findings of the accessibility checker axe-core on
// the page as it stands (a page opened with `bypassCsp`).
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
export async function seriousAccessibilityProblems(page) {
  await page.addScriptTag({ content: axeSource });
  return page.evaluate(async () => (await window.axe.run(document)).violations
    .filter((violation) => ['serious', 'critical'].includes(violation.impact))
    .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`));
}

export async function clipboard(page) {
  return page.evaluate(() => navigator.clipboard.readText());
}

// The server and the browser of one test file, started before its tests and
// stopped after them. `open(query, viewport, options, onServer)` gives a new
// page (on the file's server unless another is named); after the tests, no
// page has raised an error or sent a request beyond its server.
export function browserSession() {
  const session = { server: null, browser: null, pages: [] };
  before(async () => {
    session.server = await startServer();
    session.browser = await launchBrowser();
  });
  after(async () => {
    for (const { requests, errors, serverUrl } of session.pages) {
      assert.deepEqual(requests.filter((url) => !url.startsWith(serverUrl) && !/^(data|blob):/.test(url)), []);
      assert.deepEqual(errors, []);
    }
    if (session.browser) await closeBrowser(session.browser);
    session.server?.stop();
  });
  session.open = async (query = '', viewport = {}, options = {}, onServer = session.server) => {
    const opened = await openPage(session.browser, onServer, query, viewport, options);
    session.pages.push({ ...opened, serverUrl: onServer.url });
    return opened;
  };
  return session;
}
