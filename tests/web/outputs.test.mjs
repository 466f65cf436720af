// The experiment outputs of measures as WebAssembly makes them (a module of
// their own, under node, drawn with the page's font): the CSV of per-run
// rows and of a summary, the plot of a measure and the heat map are the
// batch runner's bytes.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { describe, it } from 'node:test';
import { runBatch, site, temporaryFolder } from './harness.mjs';

const folder = resolve(site, '..', 'check');
const createOutputs = createRequire(import.meta.url)(join(folder, 'vellamir_outputs.js'));
const font = readFileSync(join(site, 'tahoma.ttf'));

async function outputsOf(args) {
  const module = await createOutputs({ wasmBinary: readFileSync(join(folder, 'vellamir_outputs.wasm')) });
  const list = new module.Strings();
  for (const arg of args) list.push_back(arg);
  const result = module.experimentOutputs(list, new Uint8Array(font));
  list.delete();
  return result;
}

describe('experiment outputs in WebAssembly', { skip: !existsSync(join(folder, 'vellamir_outputs.wasm')) }, () => {
  it('gives per-run rows with every measure as the batch runner does', async () => {
    const args = ['--seed', '5', '--runs', '3', '--steps', '40', '--vary', 'probab=40,90', '--aging', '--death', '6',
      '--lattice', '37x23', '--measure', 'all'];
    const outputs = await outputsOf(args);
    assert.equal(outputs.csv, runBatch(args).toString('latin1'));
  });

  it('gives a summary of measures, its plot and its heat map as the batch runner does', async () => {
    const args = ['--seed', '1', '--runs', '4', '--vary', 'probab=20,40,60,80', '--vary', 'statprob=30,50,70',
      '--steps', '60', '--lattice', '45x45', '--measure', 'all', '--summary', '--plot-measure', 'like_share',
      '--heatmap-measure', 'domains2'];
    const pictures = temporaryFolder('measure-pictures');
    const plot = join(pictures, 'plot.png');
    const heatmap = join(pictures, 'heatmap.png');
    const batch = runBatch([...args, '--plot', plot, '--heatmap', heatmap, '--jobs', '2']);
    const outputs = await outputsOf([...args, '--plot', 'p.png', '--heatmap', 'h.png']);
    assert.equal(outputs.csv, batch.toString('latin1'));
    assert.deepEqual(Buffer.from(outputs.plot), readFileSync(plot));
    assert.deepEqual(Buffer.from(outputs.heatmap), readFileSync(heatmap));
    rmSync(pictures, { recursive: true, force: true });
  });
});
