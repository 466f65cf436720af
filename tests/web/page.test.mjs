// The browser edition in a real browser: the run, the files it hands out
// against the batch runner's, the error report, the keyboard, sharpness and
// the network.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import {
  browserSession, clipboard, downloaded, runBatch, temporaryFolder, waitForPause, waitForRunEnd,
} from './harness.mjs';

const session = browserSession();
const { open } = session;

// After the page has drawn what it had to.
const nextFrames = (page) => page.evaluate(
  () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

const text = (page, selector) => page.$eval(selector, (element) => element.textContent);

// A file from the toolbar's File menu, as a user picks it.
async function fromFileMenu(page, id) {
  await page.click('#file-menu');
  await page.click(`#${id}`);
}

describe('a run', () => {
  it('starts when the page loads, reaches step 300 and stops', async () => {
    const { page } = await open();
    await waitForRunEnd(page);
    assert.match(await text(page, '#status-counts'), /^step 300: total \d+, state 2 \(white\) \d+, state 1 \(grey\) \d+$/);
    assert.equal(await text(page, '#status-seed'), 'seed: clock');
    await new Promise((resolve) => setTimeout(resolve, 100));
    assert.equal(await text(page, '#lbl_Steps'), '300');
  });

  it('of a link with a seed gives the batch runner\'s counts', async () => {
    const { page, downloads } = await open('?seed=42');
    await waitForRunEnd(page);
    assert.equal(await text(page, '#status-seed'), 'seed: 42');
    await fromFileMenu(page, 'export-counts');
    assert.equal((await downloaded(downloads, 'counts.csv')).toString(), runBatch(['--seed', '42']).toString());
  });

  // Field texts, boxes and seeds of several kinds, the largest seed among them.
  const settings = [
    { query: 'seed=7', args: ['--seed', '7'] },
    { query: 'seed=18446744073709551615&probab=60&aging=on&random-cells=on',
      args: ['--seed', '18446744073709551615', '--probab=60', '--aging', '--random-cells'] },
    { query: 'seed=3&statprob=20&death=5&aging=on', args: ['--seed', '3', '--statprob=20', '--death=5', '--aging'] },
  ];
  for (const { query, args } of settings) {
    it(`exports the batch runner's CSV for ?${query}`, async () => {
      const { page, downloads } = await open(`?${query}`);
      await waitForRunEnd(page);
      await fromFileMenu(page, 'export-counts');
      assert.equal((await downloaded(downloads, 'counts.csv')).toString(), runBatch(args).toString());
    });
  }

  it('is repeated by its copied link and its copied batch command', async () => {
    const { page } = await open('?seed=9&speed=fastest&probab=60&aging=on');
    await waitForRunEnd(page);
    // A field changed after the run is part of the copy, as the batch command has it.
    await page.click('#copy-command');
    const command = await clipboard(page);
    assert.equal(command, 'vellamir-batch --seed 9 --steps 300 --probab=60 --statprob=60 --death=30 --aging');
    await page.click('#copy-link');
    const link = await clipboard(page);
    assert.equal(link, `${session.server.url}?seed=9&speed=fastest&probab=60&statprob=60&death=30&random-cells=off&aging=on`);
    const again = await open(link.slice(session.server.url.length));
    await waitForRunEnd(again.page);
    await fromFileMenu(again.page, 'export-counts');
    assert.equal((await downloaded(again.downloads, 'counts.csv')).toString(),
      runBatch(['--seed', '9', '--probab=60', '--aging']).toString());
  });

  it('takes its seeds from the clock until one is chosen, and then cannot be copied', async () => {
    const { page } = await open();
    await waitForRunEnd(page);
    assert.equal(await page.$eval('#copy-command', (element) => element.getAttribute('aria-disabled')), 'true');
    await page.click('#copy-command');
    assert.match(await text(page, '#status-note'), /cannot be repeated/);
  });

  it('saves the lattice pictures with the batch runner\'s snapshot bytes', async () => {
    const { page, downloads } = await open('?seed=42&probab=60&random-cells=on');
    await waitForRunEnd(page);
    await fromFileMenu(page, 'save-lattice');
    await fromFileMenu(page, 'save-sites');
    const folder = temporaryFolder('snapshot');
    const run = ['--seed', '42', '--probab=60', '--random-cells', '--snapshot'];
    runBatch([...run, join(folder, 'lattice.png')]);
    runBatch([...run, join(folder, 'sites.png'), '--snapshot-scale', '1']);
    assert.deepEqual(await downloaded(downloads, 'lattice.png'), readFileSync(join(folder, 'lattice.png')));
    assert.deepEqual(await downloaded(downloads, 'sites.png'), readFileSync(join(folder, 'sites.png')));
  });

  it('saves the chart picture as a PNG of the chart as drawn', async () => {
    const { page, downloads } = await open('?seed=1');
    await waitForRunEnd(page);
    await fromFileMenu(page, 'save-chart');
    const png = await downloaded(downloads, 'chart.png');
    assert.deepEqual([...png.subarray(1, 4)].map((c) => String.fromCharCode(c)).join(''), 'PNG');
    assert.equal(png.readUInt32BE(16), 369);
    assert.equal(png.readUInt32BE(20), 320);
  });
});

describe('a bad link', () => {
  const cases = [
    ['?seed=-1', 'seed needs a whole number from 0 to 18446744073709551615, not \'-1\''],
    ['?speed=fast', 'speed takes one of fastest, 100, 30, 10, 2, not \'fast\''],
    ['?aging=yes', 'aging takes on or off, not \'yes\''],
  ];
  for (const [query, problem] of cases) {
    it(`${query} is reported in the page and does not start`, async () => {
      const { page } = await open(query);
      assert.equal(await text(page, '#link-problem'), `This link cannot start a run: ${problem}`);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.equal(await page.evaluate(() => document.documentElement.dataset.run), 'paused');
      assert.equal(await text(page, '#lbl_Steps'), 'lbl_Steps');
    });
  }
});

describe('a field that is not a number', () => {
  const message = runBatchError(['--probab=abc']);

  it('pauses the step that meets it, with the message in a dialog', async () => {
    const { page } = await open('?speed=10');
    await page.waitForFunction(() => Number(document.getElementById('lbl_Steps').textContent) >= 2);
    await page.$eval('#E_death', (field) => {
      field.value = 'abc';
      field.dispatchEvent(new Event('input'));
    });
    await page.waitForSelector('#report[open]');
    assert.equal(await text(page, '#report-text'), message);
    assert.equal(await text(page, '#report-caption'), 'Vellamir');
    await nextFrames(page);
    const step = await text(page, '#lbl_Steps');
    await page.keyboard.press('Enter'); // OK
    await page.waitForSelector('#report:not([open])');
    await waitForPause(page);
    await new Promise((resolve) => setTimeout(resolve, 400));
    assert.equal(await text(page, '#lbl_Steps'), step);
  });

  it('in the growth probability makes new Setup change nothing', async () => {
    const { page } = await open('?seed=5');
    await waitForRunEnd(page);
    const before = await page.$eval('#DrawImage', (canvas) => canvas.toDataURL());
    await page.$eval('#E_probab', (field) => {
      field.value = 'abc';
      field.dispatchEvent(new Event('input'));
    });
    await page.click('#B_setup');
    await page.waitForSelector('#report[open]');
    assert.equal(await text(page, '#report-text'), message);
    await page.click('#report-ok');
    assert.equal(await text(page, '#lbl_Steps'), '300');
    assert.equal(await page.$eval('#DrawImage', (canvas) => canvas.toDataURL()), before);
  });
});

// The batch runner's message for a field, without its program name.
function runBatchError(args) {
  try {
    runBatch([...args, '--seed', '1']);
  } catch (error) {
    return error.stderr.toString().trim().replace(/^vellamir-batch: /, '');
  }
  throw new Error('the batch runner took the field');
}

describe('the keyboard alone', () => {
  it('reaches every control in the form\'s Tab order and works them', async () => {
    const { page } = await open('?seed=11&speed=2');
    const order = [];
    for (let i = 0; i < 7; ++i) {
      order.push(await page.evaluate(() => document.activeElement.id));
      await page.keyboard.press('Tab');
    }
    assert.deepEqual(order, ['B_setup', 'B_stop', 'E_probab', 'Cb_rnd-box', 'E_death', 'E_statProb', 'Cb_aging-box']);
    // Return on a box ticks it, as Space does.
    await page.focus('#Cb_aging-box');
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#Cb_aging-box', (box) => box.checked), true);
    await page.keyboard.press('Space');
    assert.equal(await page.$eval('#Cb_aging-box', (box) => box.checked), false);
    // A fixed seed through the seed dialog, then new Setup by Return.
    await page.focus('#choose-seed');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#seed-dialog[open]');
    // The run's fixed seed is in the field, which has the focus.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'seed-text');
    const replaceText = async (typed) => {
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyA');
      await page.keyboard.up('Control');
      await page.keyboard.type(typed);
    };
    await replaceText('x1');
    await page.keyboard.press('Enter');
    assert.match(await text(page, '#seed-problem'), /^'x1' is not a seed/);
    await replaceText('12');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#seed-dialog:not([open])');
    assert.equal(await text(page, '#status-seed'), 'seed: 11 (next set-up: 12)');
    await page.focus('#B_setup');
    await page.keyboard.press('Enter');
    assert.equal(await text(page, '#status-seed'), 'seed: 12');
    // Space on start / stop pauses; single step goes one step.
    await page.focus('#B_stop');
    await page.keyboard.press('Space');
    await waitForPause(page);
    // Single Step goes one step from where the run stands. Its first press
    // shows the run's own step: a run paused before its first step still
    // shows the previous run's label, as the form does until the new run
    // steps. The second press goes exactly one further.
    await page.focus('#single-step');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'single-step');
    const countsBefore = await text(page, '#status-counts');
    await page.keyboard.press('Enter');
    await page.waitForFunction((before) => document.getElementById('status-counts').textContent !== before,
      { polling: 100 }, countsBefore);
    const stepped = await page.evaluate(() => ({
      label: document.getElementById('lbl_Steps').textContent,
      counts: document.getElementById('status-counts').textContent,
    }));
    assert.match(stepped.label, /^\d+$/);
    assert.ok(stepped.counts.startsWith(`step ${stepped.label}:`), JSON.stringify(stepped));
    await page.keyboard.press('Enter');
    // Polled on a timer, not on frames: the label is what is checked, not
    // when the page draws. Should it not come, say what the page shows.
    const next = Number(stepped.label) + 1;
    await page.waitForFunction((step) => document.getElementById('lbl_Steps').textContent === String(step),
      { polling: 100 }, next).catch(async (error) => {
      const shown = await page.evaluate(() => ({
        label: document.getElementById('lbl_Steps').textContent,
        counts: document.getElementById('status-counts').textContent,
        run: document.documentElement.dataset.run,
        focus: document.activeElement.id,
        singleStepDisabled: document.getElementById('single-step').disabled,
        report: document.getElementById('report').open,
      }));
      throw new Error(`${error.message}; one step after ${stepped.label}, the page shows ${JSON.stringify(shown)}`);
    });
  });

  it('has a name for every control', async () => {
    const { page } = await open();
    const unnamed = await page.evaluate(() => [...document.querySelectorAll('button, input, select, canvas')]
      .filter((element) => {
        const labelled = element.labels?.length > 0 || element.getAttribute('aria-label') || element.textContent.trim();
        return !labelled;
      }).map((element) => element.id));
    assert.deepEqual(unnamed, []);
    assert.equal(await page.$eval('#announcer', (region) => region.getAttribute('aria-live')), 'polite');
  });
});

describe('the page on the screen', () => {
  it('draws the chart and the lattice at a device pixel ratio of 2, sharp', async () => {
    const { page } = await open('?seed=4', { deviceScaleFactor: 2 });
    await waitForRunEnd(page);
    const result = await page.evaluate(() => {
      const chart = document.getElementById('Chart1');
      const lattice = document.getElementById('DrawImage');
      const pixels = (canvas) => canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      // The area's top border row and the row below it, across the area.
      const chartPixels = pixels(chart);
      const row = (y) => Array.from({ length: 500 }, (_, i) => {
        const at = 4 * (y * chart.width + 120 + i);
        return chartPixels.data.slice(at, at + 3).join(',');
      });
      // Every site a 8 x 8 square of one colour.
      const latticePixels = pixels(lattice);
      let blurred = 0;
      for (let y = 0; y < lattice.height; ++y) {
        for (let x = 0; x < lattice.width; ++x) {
          const at = 4 * (y * lattice.width + x);
          const corner = 4 * ((y - (y % 8)) * lattice.width + (x - (x % 8)));
          if (latticePixels.data[at] !== latticePixels.data[corner]) ++blurred;
        }
      }
      // Inside the area every pixel is white or a line's own colour.
      const colours = new Set();
      for (let y = 42; y < 558; ++y) {
        for (let x = 102; x < 698; ++x) colours.add(chartPixels.data.slice(4 * (y * chart.width + x), 4 * (y * chart.width + x) + 3).join(','));
      }
      return {
        areaColours: [...colours].sort(),
        chart: [chart.width, chart.height],
        lattice: [lattice.width, lattice.height],
        border: [...new Set(row(40))],
        inside: [...new Set(row(41))],
        blurred,
      };
    });
    assert.deepEqual(result.chart, [738, 640]);
    assert.deepEqual(result.lattice, [808, 808]);
    assert.deepEqual(result.border, ['0,0,0']);
    assert.deepEqual(result.inside, ['255,255,255']);
    assert.equal(result.blurred, 0);
    assert.deepEqual(result.areaColours, ['0,0,255', '0,128,0', '255,0,0', '255,255,255']);
  });

  it('fits a window 1024 pixels wide, and reflows in a narrower one', async () => {
    for (const width of [1024, 600]) {
      const { page } = await open('', { width, height: 700 });
      const fit = await page.evaluate(() => {
        const right = Math.max(...[...document.querySelectorAll('#page *')].map((e) => e.getBoundingClientRect().right));
        return { scrollWidth: document.documentElement.scrollWidth, right };
      });
      assert.ok(fit.scrollWidth <= width, `scrolls at ${width}: ${fit.scrollWidth}`);
      assert.ok(fit.right <= width, `cut at ${width}: ${fit.right}`);
    }
  });
});
