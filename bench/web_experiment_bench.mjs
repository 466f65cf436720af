// The page's experiment against the batch runner, interleaved: 200 runs x
// 300 steps with the form's defaults on the page's workers (one a
// processor), from the click on Run to the results, and `vellamir-batch
// --runs 200 --summary --jobs 2` as a whole process; and the longest gap
// between the page's frames meanwhile (its worst unresponsive moment).
// Usage: node bench/web_experiment_bench.mjs SITE_FOLDER BATCH_BINARY [PAIRS]
import { execFileSync } from 'node:child_process';
import { resolve } from 'node:path';

const [siteArgument, batch, pairsText = '5'] = process.argv.slice(2);
process.env.VELLAMIR_SITE = resolve(siteArgument);
const { closeBrowser, launchBrowser, openPage, startServer } = await import('../tests/web/harness.mjs');
const server = await startServer();
const browser = await launchBrowser();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const figures = { batchMs: [], pageMs: [], worstFrameGapMs: [] };

try {
  for (let pair = 0; pair < Number(pairsText); ++pair) {
    const start = process.hrtime.bigint();
    execFileSync(batch, ['--seed', '1', '--runs', '200', '--summary', '--jobs', '2'], { stdio: 'ignore' });
    figures.batchMs.push(Number(process.hrtime.bigint() - start) / 1e6);

    const { page, context } = await openPage(browser, server, '', {}, { workers: true });
    // The form's own run first, so that only the experiment runs.
    await page.waitForFunction(() => window.vellamirTimings?.runEnded, { timeout: 60000 });
    await page.click('#open-experiment');
    await new Promise((resolve) => setTimeout(resolve, Number(process.env.WARM_MS ?? 0)));
    await page.$eval('#experiment-runs', (input) => {
      input.value = '200';
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await page.evaluate(() => {
      const watch = { worstGap: 0, last: performance.now() };
      window.vellamirFrames = watch;
      const frame = (now) => {
        watch.worstGap = Math.max(watch.worstGap, now - watch.last);
        watch.last = now;
        if (document.documentElement.dataset.experiment !== 'done') requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
      window.vellamirExperimentStart = performance.now();
      document.getElementById('experiment-run').click();
    });
    await page.waitForFunction(() => document.documentElement.dataset.experiment === 'done',
      { polling: 'mutation', timeout: 600000 });
    const [took, gap] = await page.evaluate(() => [performance.now() - window.vellamirExperimentStart,
      window.vellamirFrames.worstGap]);
    figures.pageMs.push(took);
    figures.worstFrameGapMs.push(gap);
    await context.close();
  }
} finally {
  await closeBrowser(browser);
  server.stop();
}
for (const [name, values] of Object.entries(figures)) {
  console.log(`${name.padEnd(16)} median ${median(values).toFixed(1).padStart(8)}  (${values.map((v) => v.toFixed(1)).join(', ')})`);
}
console.log(`page / batch     ${(median(figures.pageMs) / median(figures.batchMs)).toFixed(2)}`);
