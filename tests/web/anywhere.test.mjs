// The page a newcomer opens, anywhere: headings, names and order for a
// screen reader (and the accessibility checker axe-core finding nothing
// serious), the toolbar in one row, one column at touch size on phones and
// tablets, the explanation's state remembered, and the site offline once
// visited, replaced by a new version at the next visit.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  browserSession, downloaded, runBatch, seriousAccessibilityProblems, site, startServer, waitForRunEnd,
} from './harness.mjs';

const { open } = browserSession();

const kWide = { width: 1280, height: 800 };
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kTablet = { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

describe('a screen reader', () => {
  for (const [name, viewport] of [['1280 pixels', kWide], ['a phone', kPhone]]) {
    it(`meets no serious or critical accessibility problem at ${name}`, async () => {
      const { page } = await open('?seed=42', viewport, { bypassCsp: true });
      await waitForRunEnd(page);
      assert.deepEqual(await seriousAccessibilityProblems(page), []);
    });
  }

  it('meets the controls in the order they are seen, with names and headings', async () => {
    const { page } = await open('?seed=42');
    await waitForRunEnd(page);
    const seen = await page.evaluate(() => ({
      focusable: [...document.querySelectorAll('button, input, select')]
        .filter((element) => element.offsetParent !== null).map((element) => element.id),
      positiveTabIndex: [...document.querySelectorAll('[tabindex]')].filter((element) => element.tabIndex > 0).length,
      beforeStep: document.getElementById('lbl_Steps').previousElementSibling.id,
      lattice: document.getElementById('DrawImage').getAttribute('aria-label'),
      headings: [...document.querySelectorAll('h1, h2, h3')].map((heading) => heading.tagName).slice(0, 3),
    }));
    assert.deepEqual(seen.focusable, ['single-step', 'speed', 'choose-seed', 'open-experiment', 'file-menu', 'copy-command', 'copy-link',
      'B_setup', 'B_stop', 'E_probab', 'Cb_rnd-box', 'E_death', 'E_statProb', 'Cb_aging-box', 'about-toggle']);
    assert.equal(seen.positiveTabIndex, 0);
    assert.equal(seen.beforeStep, 'lbl_timesteps'); // read as "Timesteps: 300"
    assert.match(seen.lattice, /^lattice picture, step 300: total \d+, state 2 \(white\) \d+, state 1 \(grey\) \d+$/);
    assert.deepEqual(seen.headings, ['H1', 'H2', 'H3']);
  });
});

describe('the toolbar', () => {
  for (const width of [1024, 1280]) {
    it(`is one row at ${width} pixels, and its File menu opens and closes`, async () => {
      const { page } = await open('', { width, height: 768 });
      // Every group overlaps every other vertically: one row.
      const { lowestTop, highestBottom } = await page.$$eval('#toolbar > *', (groups) => {
        const boxes = groups.map((group) => group.getBoundingClientRect());
        return { lowestTop: Math.max(...boxes.map((box) => box.top)), highestBottom: Math.min(...boxes.map((box) => box.bottom)) };
      });
      assert.ok(lowestTop < highestBottom, `${lowestTop} ${highestBottom}`);
      await page.click('#file-menu');
      assert.equal(await page.$eval('#file-menu', (button) => button.getAttribute('aria-expanded')), 'true');
      await page.keyboard.press('Escape');
      assert.equal(await page.$eval('#file-menu-items', (list) => list.hidden), true);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'file-menu');
    });
  }
});

describe('a phone or a tablet', () => {
  for (const [name, viewport] of [['phone', kPhone], ['tablet', kTablet]]) {
    it(`shows one column at touch size on a ${name}, and works by touch`, async () => {
      const { page } = await open('?seed=3&speed=2', viewport);
      const fit = await page.evaluate(() => {
        const controls = [...document.querySelectorAll('#form button, #form input[type="text"], #form .check, '
          + '#toolbar button, #toolbar select')].filter((element) => element.offsetParent !== null);
        const lattice = document.getElementById('DrawImage');
        return {
          scrolls: document.documentElement.scrollWidth > window.innerWidth,
          small: controls.filter((element) => element.getBoundingClientRect().height < 44).map((element) => element.id),
          tinyText: controls.filter((element) => parseFloat(getComputedStyle(element).fontSize) < 16)
            .map((element) => element.id),
          latticeWidth: lattice.width,
          latticeCss: lattice.getBoundingClientRect().width,
          chartRight: document.getElementById('Chart1').getBoundingClientRect().right,
          order: ['DrawImage', 'B_setup', 'E_statProb', 'Chart1']
            .map((id) => Math.round(document.getElementById(id).getBoundingClientRect().top)),
        };
      });
      assert.equal(fit.scrolls, false);
      assert.deepEqual(fit.small, []);
      assert.deepEqual(fit.tinyText, []);
      assert.equal(fit.latticeWidth % 101, 0); // whole device pixels a site
      assert.ok(fit.latticeCss > viewport.width * 0.8 && fit.latticeCss <= viewport.width, String(fit.latticeCss));
      assert.ok(fit.chartRight <= viewport.width);
      assert.deepEqual([...fit.order].sort((a, b) => a - b), fit.order);
      // A tap on start / stop pauses, a tap on new Setup starts a new run,
      // and a tap in a field opens it for typing.
      await page.tap('#B_stop');
      await page.waitForFunction(() => document.documentElement.dataset.run === 'paused');
      await page.tap('#B_setup');
      await page.waitForFunction(() => document.documentElement.dataset.run === 'running');
      await page.tap('#E_death');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'E_death');
    });
  }
});

it('remembers that the explanation was closed', async () => {
  const { page } = await open();
  assert.equal(await page.$eval('#about-text', (text) => text.hidden), false);
  await page.click('#about-toggle');
  assert.equal(await page.$eval('#about-text', (text) => text.hidden), true);
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('#lbl_Steps');
  assert.equal(await page.$eval('#about-text', (text) => text.hidden), true);
  assert.equal(await page.$eval('#about-toggle', (toggle) => toggle.getAttribute('aria-expanded')), 'false');
});

describe('offline', () => {
  // A copy of the site on a server of the test's own, which it stops.
  let folder;
  let own;
  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'vellamir-site-'));
    cpSync(site, folder, { recursive: true });
    own = await startServer(folder);
  });
  after(() => {
    own?.stop();
    rmSync(folder, { recursive: true, force: true });
  });

  const kept = (page) => page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return caches.keys();
  });

  it('runs once visited, with the server stopped, and a new version replaces the old', async () => {
    const { page, downloads } = await open('?seed=42', {}, { serviceWorker: true }, own);
    await waitForRunEnd(page);
    const [first] = await kept(page);
    assert.match(first, /^vellamir-[0-9a-f]{16}$/);
    // A new build: another page and another version.
    const worker = join(folder, 'service-worker.js');
    writeFileSync(worker, readFileSync(worker, 'utf8').replace(/const kVersion = '[0-9a-f]+'/, "const kVersion = '0123456789abcdef'"));
    const index = join(folder, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<title>Vellamir</title>', '<title>Vellamir 2</title>'));
    await page.reload({ waitUntil: 'load' });
    assert.equal(await page.title(), 'Vellamir 2');
    await page.waitForFunction(async () => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === 'vellamir-0123456789abcdef';
    }, { polling: 200 });
    // The server gone, the page still opens, runs and exports the batch
    // runner's bytes.
    await own.stop();
    own = null;
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('#lbl_Steps');
    assert.equal(await page.title(), 'Vellamir 2');
    await waitForRunEnd(page);
    await page.click('#file-menu');
    await page.click('#export-counts');
    assert.deepEqual(await downloaded(downloads, 'counts.csv'), runBatch(['--seed', '42']));
  });
});
