// The browser edition's figures in headless Chromium: the time from the
// start of navigation to the first frame, the time a 300-step run takes at
// Fastest (from its first step, which starts with the page), the bytes the
// page loads, the first frame once more from the service worker's files
// with the server stopped, and the cost of a step per site at 1001 x 1001
// in WebAssembly (the benchmark's own module, built beside the site, under
// node). Usage: node bench/web_bench.mjs SITE_FOLDER [REPEATS]
import { existsSync, readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

// The browser and the server as the browser tests start them.
const [siteArgument, repeatsText = '5'] = process.argv.slice(2);
const site = resolve(siteArgument);
process.env.VELLAMIR_SITE = site;
const { closeBrowser, launchBrowser, startServer } = await import('../tests/web/harness.mjs');
const repeats = Number(repeatsText);
const benchModule = resolve(site, '../bench/vellamir_bench');
const createVellamirBench = createRequire(import.meta.url)(`${benchModule}.js`);
const server = await startServer();
const { url } = server;
const browser = await launchBrowser();

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const figures = { firstFrameMs: [], runMs: [], bytes: [], offlineFrameMs: [], stepNsPerSite: [] };

// The first frame offline: a visit on a server of its own (a new origin,
// so a new service worker), then the server stopped and the page opened
// again from what the service worker kept.
async function offlineFirstFrame() {
  const own = await startServer();
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(own.url, { waitUntil: 'load' });
    // An active worker has kept every file (it keeps them before it
    // becomes active).
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
    });
    own.stop();
    await new Promise((resolve) => setTimeout(resolve, 200));
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.vellamirTimings?.firstFrame, { timeout: 30000 });
    return await page.evaluate(() => window.vellamirTimings.firstFrame);
  } finally {
    await context.close();
  }
}
try {
  for (let i = 0; i < repeats; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    // What the page loads: the site's files it asks for, by their size.
    const loaded = new Set();
    page.on('request', (request) => {
      if (request.url().startsWith(url)) loaded.add(new URL(request.url()).pathname.slice(1) || 'index.html');
    });
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.vellamirTimings?.runEnded, { timeout: 30000 });
    const timings = await page.evaluate(() => window.vellamirTimings);
    figures.firstFrameMs.push(timings.firstFrame);
    figures.runMs.push(timings.runEnded - timings.loaded);
    await page.evaluate(() => document.fonts.ready);
    figures.bytes.push([...loaded].reduce((sum, file) => sum + statSync(resolve(site, file)).size, 0));
    await context.close();
    // (A site without a service worker, an earlier build, has no offline figure.)
    if (existsSync(resolve(site, 'service-worker.js'))) figures.offlineFrameMs.push(await offlineFirstFrame());
    // The model compiled as the page's is, on the benchmark's lattice.
    // Given its code directly: this module's loader would fetch a file path.
    const bench = await createVellamirBench({ wasmBinary: readFileSync(`${benchModule}.wasm`) });
    figures.stepNsPerSite.push(bench.stepNanosecondsPerSite(1001, 20));
  }
} finally {
  await closeBrowser(browser);
  server.stop();
}
for (const [name, values] of Object.entries(figures).filter(([, each]) => each.length > 0)) {
  console.log(`${name.padEnd(14)} median ${median(values).toFixed(1).padStart(9)}  (${values.map((v) => v.toFixed(1)).join(', ')})`);
}
