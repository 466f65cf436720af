// The model's cases of bench/compare.sh in WebAssembly, under node: whole
// runs as the batch runner makes them (set-up included), in nanoseconds per
// site and step, the median of REPEATS.
// Usage: node bench/web_model_bench.mjs BENCH_MODULE_FOLDER [REPEATS]
// (the folder holds vellamir_bench.js, e.g. build-web/bench).
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

const [folder, repeatsText = '5'] = process.argv.slice(2);
const createBench = createRequire(import.meta.url)(resolve(folder, 'vellamir_bench.js'));
const bench = await createBench({ wasmBinary: readFileSync(resolve(folder, 'vellamir_bench.wasm')) });
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const cases = [
  ['1001x1001 defaults, 100 steps', [1001, 100, '100', false, '30']],
  ['1001x1001 --probab 60 --aging, 100 steps', [1001, 100, '60', true, '30']],
  ['101x101 --probab 60 --aging --death 20, 3000 steps', [101, 3000, '60', true, '20']],
];
for (const [name, args] of cases) {
  const figures = Array.from({ length: Number(repeatsText) }, () => bench.runNanosecondsPerSiteStep(...args));
  console.log(`${name.padEnd(52)} ${median(figures).toFixed(2)} ns per site-step`);
}
