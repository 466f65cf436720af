// Links a newcomer follows: a growth probability the first set-up cannot
// read, parameters the page does not know, control characters, and a long
// text in the report.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { browserSession, runBatch, waitForRunEnd } from './harness.mjs';

const { open } = browserSession();

const text = (page, selector) => page.$eval(selector, (element) => element.textContent);
const shown = (page, selector) => page.$eval(selector, (element) => !element.hidden);

// The batch runner's message for a growth probability, without its program name.
function batchMessage(probab) {
  try {
    runBatch([`--probab=${probab}`, '--seed', '1']);
  } catch (error) {
    return error.stderr.toString().trim().replace(/^vellamir-batch: /, '');
  }
  throw new Error('the batch runner took the growth probability');
}

describe('a growth probability the first set-up cannot read', () => {
  for (const probab of ['abc', '', '99999999999', '٦٠']) {
    it(`'${probab}' shows the form, the report, and no run`, async () => {
      const { page } = await open(`?seed=1&probab=${encodeURIComponent(probab)}`);
      await page.waitForSelector('#report[open]');
      assert.equal(await text(page, '#report-text'), batchMessage(probab));
      assert.equal(await page.$eval('#E_probab', (field) => field.value), probab);
      await page.click('#report-ok');
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.equal(await page.evaluate(() => document.documentElement.dataset.run), 'paused');
      assert.equal(await text(page, '#lbl_Steps'), 'lbl_Steps');
      // Corrected, new Setup runs the link's run.
      await page.$eval('#E_probab', (field) => {
        field.value = '100';
        field.dispatchEvent(new Event('input'));
      });
      await page.click('#B_setup');
      await waitForRunEnd(page);
    });
  }
});

describe('a link with parameters the page does not know', () => {
  it('runs, and names them in a note that new Setup dismisses', async () => {
    const { page } = await open('?seed=42&probab=60&aging=on&utm_source=newsletter&fbclid=x');
    await waitForRunEnd(page);
    assert.equal(await text(page, '#status-seed'), 'seed: 42');
    assert.equal(await page.$eval('#Cb_aging input', (box) => box.checked), true);
    assert.ok(await shown(page, '#link-note'));
    assert.equal(await text(page, '#link-note-text'),
      'This link\'s parameters utm_source and fbclid are not this page\'s and were ignored.');
    await page.click('#B_setup');
    assert.equal(await shown(page, '#link-note'), false);
  });

  it('can be dismissed, and a bad known parameter still stops the run', async () => {
    const { page } = await open('?utm_source=x&seed=-1');
    assert.ok(await shown(page, '#link-problem'));
    assert.ok(await shown(page, '#link-note'));
    await page.click('#link-note-close');
    assert.equal(await shown(page, '#link-note'), false);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.run), 'paused');
  });
});

describe('texts', () => {
  it('with a control character are refused with a message', async () => {
    const { page } = await open('?statprob=6%000');
    assert.equal(await text(page, '#link-problem'),
      'This link cannot start a run: statprob holds a control character, which no field can take');
  });

  it('of 10 000 characters show whole in the report', async () => {
    const long = '7'.repeat(10000);
    const { page } = await open(`?seed=1&statprob=${long}`);
    await page.waitForSelector('#report[open]');
    const fits = await page.$eval('#report-text', (element) => ({
      text: element.textContent.length,
      wraps: element.scrollWidth <= element.clientWidth,
      inside: element.getBoundingClientRect().right <= document.documentElement.clientWidth,
    }));
    assert.ok(fits.text > 10000);
    assert.ok(fits.wraps && fits.inside, JSON.stringify(fits));
  });
});
