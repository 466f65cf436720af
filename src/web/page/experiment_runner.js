// Runs an experiment on workers, one shard each (the runs whose index is the
// worker's modulo their number), and hands what they make to the module,
// which merges it in the plan's order. Pausing stops asking the workers for
// their next slice; resuming asks again; cancelling ends them.
export class ExperimentRunner {
  // `merge` is the module's ExperimentMerge for `workers` shards;
  // `events.progress(done)`, `events.done()` and `events.failed(message)`.
  constructor(merge, workers, events) {
    this.merge = merge;
    this.events = events;
    this.paused = false;
    this.over = false;
    this.waiting = [];
    this.done = new Array(workers).fill(0);
    const args = merge.args();
    const perRunRows = merge.perRunRows();
    this.workers = [];
    for (let shard = 0; shard < workers; ++shard) {
      const worker = new Worker(new URL('experiment_worker.js', import.meta.url), { type: 'module' });
      worker.onmessage = (event) => this.#received(worker, event.data);
      worker.onerror = (event) => this.#fail(event.message || 'a worker stopped');
      worker.postMessage({ type: 'start', args, shard, shards: workers, perRunRows });
      this.workers.push(worker);
    }
  }

  get runsDone() {
    return this.done.reduce((sum, each) => sum + each, 0);
  }

  pause() {
    this.paused = true;
  }

  resume() {
    this.paused = false;
    for (const worker of this.waiting.splice(0)) worker.postMessage({ type: 'go' });
  }

  cancel() {
    this.#end();
  }

  #received(worker, message) {
    if (this.over) return;
    if (message.error) {
      this.#fail(message.error);
      return;
    }
    for (const [index, rows] of message.runs) this.merge.addRunRows(index, rows);
    const problem = this.merge.addPartialRows(message.shard, message.partial);
    if (problem) {
      this.#fail(problem);
      return;
    }
    this.done[message.shard] = message.done;
    this.events.progress(this.runsDone);
    if (message.finished) {
      worker.terminate();
    } else if (this.paused) {
      this.waiting.push(worker);
    } else {
      worker.postMessage({ type: 'go' });
    }
    if (this.merge.complete()) {
      this.#end();
      this.events.done();
    }
  }

  #fail(message) {
    if (this.over) return;
    this.#end();
    this.events.failed(message);
  }

  #end() {
    this.over = true;
    for (const worker of this.workers) worker.terminate();
    this.waiting = [];
  }
}
