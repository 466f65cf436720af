// The page's experiment view in a real browser: its workers' merged results
// are the batch runner's bytes (summary, per-run rows, plot), a copied link
// repeats the experiment, a bad list is refused before anything runs, and a
// paused and resumed experiment ends with the same bytes, for any number of
// workers.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import {
  browserSession, clipboard, downloaded, runBatch, seriousAccessibilityProblems, temporaryFolder,
} from './harness.mjs';

const session = browserSession();
// The workers' requests are recorded, not intercepted (see openPage).
const open = (query = '', viewport = {}, options = {}) => session.open(query, viewport, { workers: true, ...options });

const text = (page, selector) => page.$eval(selector, (element) => element.textContent);

async function type(page, selector, value) {
  await page.$eval(selector, (element, typed) => {
    element.value = typed;
    element.dispatchEvent(new Event('input', { bubbles: true }));
  }, value);
}

async function choose(page, selector, value) {
  await page.select(selector, value);
  await page.$eval(selector, (element) => element.dispatchEvent(new Event('input', { bubbles: true })));
}

function waitForExperiment(page) {
  return page.waitForFunction(() => document.documentElement.dataset.experiment === 'done');
}

// The sweep of the README: 4 x 2 settings, 50 runs each, 300 steps.
const sweep = ['--seed', '1', '--runs', '50', '--vary', 'probab=20,40,60,80', '--vary', 'aging=off,on'];

describe('the experiment view', () => {
  it('runs a sweep on the workers and hands out the batch runner\'s bytes', async () => {
    const { page, downloads } = await open();
    await page.click('#open-experiment');
    assert.equal(await page.$eval('#open-experiment', (button) => button.getAttribute('aria-expanded')), 'true');
    // One worker a processor unless the view says otherwise.
    assert.equal(await page.$eval('#experiment-jobs', (input) => input.placeholder),
      `one per processor (${await page.evaluate(() => navigator.hardwareConcurrency)})`);
    await type(page, '#experiment-runs', '50');
    await type(page, '#experiment-probab', '20,40,60,80');
    await choose(page, '#experiment-aging', 'off,on');
    await page.click('#experiment-per-run');
    assert.equal(await text(page, '#experiment-plan'), '8 settings x 50 runs = 400 runs of 300 steps (120000 steps)');
    await page.click('#experiment-run');
    await waitForExperiment(page);
    assert.match(await text(page, '#experiment-progress-text'), /^Done: 400 of 400 runs in \d+\.\d s$/);
    assert.equal(await page.$$eval('#experiment-table tbody tr', (rows) => rows.length), 8);

    const folder = temporaryFolder('plot');
    const summary = runBatch([...sweep, '--summary', '--plot', join(folder, 'plot.png')]);
    await page.click('#experiment-save-summary');
    assert.equal((await downloaded(downloads, 'vellamir-summary.csv')).toString(), summary.toString());
    await page.click('#experiment-save-per-run');
    assert.equal((await downloaded(downloads, 'vellamir-runs.csv')).toString(), runBatch(sweep).toString());
    await page.click('#experiment-save-plot');
    assert.deepEqual(await downloaded(downloads, 'vellamir-plot.png'), readFileSync(join(folder, 'plot.png')));
    await page.click('#experiment-save-metadata');
    const meta = JSON.parse((await downloaded(downloads, 'vellamir-experiment.json')).toString());
    assert.equal(meta.run_count, 400);

    await page.click('#experiment-copy-experiment-command');
    assert.equal(await clipboard(page), 'vellamir-batch --seed 1 --runs 50 --steps 300 --vary probab=20,40,60,80 '
      + '--statprob=60 --death=30 --vary aging=off,on --summary --plot vellamir-plot.png');
  });

  it('repeats an experiment from its copied link', async () => {
    const { page } = await open();
    await page.click('#open-experiment');
    await type(page, '#experiment-seed', '77');
    await type(page, '#experiment-runs', '3');
    await type(page, '#experiment-steps', '60');
    await type(page, '#experiment-death', '5,15');
    await choose(page, '#experiment-aging', 'on');
    await page.click('#experiment-copy-link');
    const link = await clipboard(page);
    assert.match(link, /\?experiment=1&seed=77&runs=3&steps=60&death=5%2C15&aging=on$/);

    const again = await open(link.slice(link.indexOf('?')));
    await waitForExperiment(again.page);
    assert.equal(await again.page.$eval('#experiment-death', (input) => input.value), '5,15');
    await again.page.click('#experiment-save-summary');
    assert.equal((await downloaded(again.downloads, 'vellamir-summary.csv')).toString(),
      runBatch(['--seed', '77', '--runs', '3', '--steps', '60', '--vary', 'death=5,15', '--aging', '--summary'])
        .toString());
  });

  it('refuses a bad list with the batch runner\'s message before anything runs', async () => {
    const { page } = await open('?experiment=1&runs=2&steps=10&probab=20,x');
    assert.equal(await text(page, '#experiment-plan'), '\'x\' ist kein gültiger Integerwert.');
    assert.ok(await page.$eval('#experiment-run', (button) => button.disabled));
    assert.equal(await page.evaluate(() => document.documentElement.dataset.experiment), 'idle');
    await type(page, '#experiment-probab', '20,30');
    assert.equal(await text(page, '#experiment-plan'), '2 settings x 2 runs = 4 runs of 10 steps (40 steps)');
  });

  for (const [name, viewport] of [['1280 pixels', { width: 1280, height: 800 }],
    ['a phone', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }]]) {
    it(`with its results meets no serious or critical accessibility problem at ${name}`, async () => {
      const { page } = await open('?experiment=1&runs=2&steps=30&probab=40,60', viewport, { bypassCsp: true });
      await waitForExperiment(page);
      // The plot is drawn at the screen's device pixels; on a phone it
      // scrolls in its frame, and the page does not scroll sideways.
      const plot = await page.$eval('#experiment-plot', (canvas) => [canvas.width / canvas.clientWidth,
        document.documentElement.scrollWidth <= document.documentElement.clientWidth]);
      assert.equal(plot[0], viewport.deviceScaleFactor ?? 1);
      assert.ok(plot[1]);
      assert.deepEqual(await seriousAccessibilityProblems(page), []);
    });
  }

  it('ends a paused and resumed experiment with the same bytes, whatever the workers', async () => {
    // Two workers, each with 60 runs of 500 steps, far more than a worker's
    // first slice of a few dozen milliseconds can run (about one run here);
    // Run and Pause are pressed in one task, so the pause comes before any
    // worker has answered, however fast the machine is.
    const { page, downloads } = await open();
    await page.click('#open-experiment');
    await type(page, '#experiment-seed', '5');
    await type(page, '#experiment-runs', '60');
    await type(page, '#experiment-steps', '500');
    await type(page, '#experiment-death', '20,40');
    await choose(page, '#experiment-aging', 'on');
    await type(page, '#experiment-jobs', '2');
    await page.evaluate(() => {
      document.getElementById('experiment-run').click();
      document.getElementById('experiment-pause').click();
    });
    // Paused once the slices asked for before the pause are back.
    await page.waitForFunction(() => document.documentElement.dataset.experiment === 'paused');
    const held = await page.$eval('#experiment-progress', (bar) => bar.value);
    assert.ok(held < 120, `${held} runs done in the first slices`);
    assert.equal(await text(page, '#experiment-progress-text'), `Paused: ${held} of 120 runs`);
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await page.$eval('#experiment-progress', (bar) => bar.value), held, 'nothing runs while paused');
    await page.click('#experiment-pause');
    await waitForExperiment(page);
    await page.click('#experiment-save-summary');
    assert.equal((await downloaded(downloads, 'vellamir-summary.csv')).toString(),
      runBatch(['--seed', '5', '--runs', '60', '--steps', '500', '--vary', 'death=20,40', '--aging', '--summary'])
        .toString());
  });

  it('takes its workers from a link, and refuses a number the batch runner refuses', async () => {
    const { page, downloads } = await open('?experiment=1&seed=3&runs=7&steps=40&probab=30,70&jobs=3');
    await waitForExperiment(page);
    assert.equal(await page.$eval('#experiment-jobs', (input) => input.value), '3');
    await page.click('#experiment-save-summary');
    assert.equal((await downloaded(downloads, 'vellamir-summary.csv')).toString(),
      runBatch(['--seed', '3', '--runs', '7', '--steps', '40', '--vary', 'probab=30,70', '--summary']).toString());
    await page.click('#experiment-copy-link');
    assert.match(await clipboard(page), /&jobs=3$/);
    await type(page, '#experiment-jobs', '0');
    assert.equal(await text(page, '#experiment-plan'), "invalid value '0' for option '--jobs'");
    assert.ok(await page.$eval('#experiment-run', (button) => button.disabled));
  });
});
