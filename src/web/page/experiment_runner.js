// Runs an experiment on workers, one shard each (the runs whose index is the
// worker's modulo their number), and hands what they make to the module,
// which merges it in the plan's order. Pausing stops asking the workers for
// their next slice; resuming asks again; cancelling stops asking and
// ignores what the workers still send. The workers stay for the next
// experiment, their module loaded (WorkerPool).

export class WorkerPool {
  constructor(size) {
    this.workers = [];
    this.experiments = 0;
    this.grow(size);
  }

  // At least `size` workers, each loading its module at once.
  grow(size) {
    while (this.workers.length < size) {
      const worker = new Worker(new URL('experiment_worker.js', import.meta.url), { type: 'module' });
      worker.postMessage({ type: 'load' });
      this.workers.push(worker);
    }
  }
}

export class ExperimentRunner {
  // `merge` is the module's ExperimentMerge for `shards` shards, run on the
  // first `shards` workers of `pool`; `events.progress(done)`,
  // `events.done()`, `events.failed(message)` and `events.settled()`, said
  // once a paused experiment has no slice on its way any more.
  constructor(merge, pool, shards, events) {
    this.merge = merge;
    this.events = events;
    this.paused = false;
    this.over = false;
    this.waiting = [];
    this.asked = shards; // slices asked for and not yet answered
    this.done = new Array(shards).fill(0);
    pool.grow(shards);
    this.experiment = ++pool.experiments;
    this.workers = pool.workers.slice(0, shards);
    const args = merge.args();
    const perRunRows = merge.perRunRows();
    this.workers.forEach((worker, shard) => {
      worker.onmessage = (event) => this.#received(worker, event.data);
      worker.onerror = (event) => this.#fail(event.message || 'a worker stopped');
      worker.postMessage({ type: 'start', experiment: this.experiment, args, shard, shards, perRunRows });
    });
  }

  get runsDone() {
    return this.done.reduce((sum, each) => sum + each, 0);
  }

  pause() {
    this.paused = true;
    this.#settleIfPaused();
  }

  resume() {
    this.paused = false;
    for (const worker of this.waiting.splice(0)) this.#ask(worker);
  }

  cancel() {
    this.over = true;
    this.waiting = [];
  }

  #settleIfPaused() {
    if (this.paused && this.asked === 0 && !this.over) this.events.settled();
  }

  #ask(worker) {
    ++this.asked;
    worker.postMessage({ type: 'go', experiment: this.experiment });
  }

  #received(worker, message) {
    if (this.over || message.experiment !== this.experiment) return;
    --this.asked;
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
    if (!message.finished) {
      if (this.paused) this.waiting.push(worker);
      else this.#ask(worker);
    }
    if (this.merge.complete()) {
      this.over = true;
      this.events.done();
      return;
    }
    this.#settleIfPaused();
  }

  #fail(message) {
    if (this.over) return;
    this.cancel();
    this.events.failed(message);
  }
}
