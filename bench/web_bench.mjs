// The browser edition's figures in headless Chromium: the time from the
// start of navigation to the first frame, the time a 300-step run takes at
// Fastest (from its first step, which starts with the page), the bytes the
// page loads, and the cost of a step per site at 1001 x 1001 in the page's
// WebAssembly. Usage: node bench/web_bench.mjs SITE_FOLDER [REPEATS]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('..', import.meta.url));
const require = createRequire(join(root, 'tests/web/package.json'));
const { default: puppeteer } = await import(require.resolve('puppeteer-core'));

const [site, repeatsText = '5'] = process.argv.slice(2);
const repeats = Number(repeatsText);
const server = spawn(process.execPath, [join(root, 'scripts/lib/serve_static.mjs'), site, '0'],
  { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve) => server.stdout.once('data', (data) => resolve(data.toString().trim())));
const profile = mkdtempSync(join(tmpdir(), 'vellamir-bench-'));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const figures = { firstFrameMs: [], runMs: [], bytes: [], stepNsPerSite: [] };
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
    figures.bytes.push([...loaded].reduce((sum, file) => sum + statSync(join(site, file)).size, 0));
    // The module the page uses, on the benchmark's lattice.
    figures.stepNsPerSite.push(await page.evaluate(async () => {
      const module = await createVellamir();
      return module.stepNanosecondsPerSite(1001, 20);
    }));
    await context.close();
  }
} finally {
  await browser.close();
  process.kill(server.pid, 'SIGTERM');
  rmSync(profile, { recursive: true, force: true });
}
for (const [name, values] of Object.entries(figures)) {
  console.log(`${name.padEnd(14)} median ${median(values).toFixed(1).padStart(9)}  (${values.map((v) => v.toFixed(1)).join(', ')})`);
}
