// One worker of an experiment: a module of its own that runs one shard's
// runs in slices of a few dozen milliseconds, and after each slice posts
// what they made (the shard's partial sums and the runs' rows) and waits
// for the page to ask for the next slice, so that the page can pause it.
// A worker serves one experiment after another; each message carries the
// experiment's number, so that what a cancelled one still makes is told apart.
import createVellamir from './vellamir.js';

const kSliceMs = 50;
const modulePromise = createVellamir();
let shard = null;
let index = 0;
let experiment = 0;

function runSlice() {
  const until = performance.now() + kSliceMs;
  const runs = [];
  while (performance.now() < until && shard.runNext()) {
    runs.push([shard.lastRunIndex(), shard.takeRunRows()]);
  }
  self.postMessage({
    experiment,
    shard: index,
    done: shard.runsDone(),
    finished: shard.runsDone() === shard.runCount(),
    partial: shard.takePartialRows(),
    runs,
  });
}

self.onmessage = async (event) => {
  const message = event.data;
  try {
    const module = await modulePromise;
    if (message.type === 'load') return; // the module is there for the first experiment
    if (message.type === 'start') {
      shard?.delete();
      experiment = message.experiment;
      index = message.shard;
      shard = new module.ExperimentShard(message.args, message.shard, message.shards, message.perRunRows);
    }
    if (message.experiment === experiment) runSlice();
  } catch (error) {
    // Said to the page, which stops the experiment with it.
    self.postMessage({ experiment, shard: index, error: String(error?.message ?? error) });
  }
};
