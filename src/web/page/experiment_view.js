// The page's experiment view: the plan's texts (checked by the module with
// the batch runner's rules as they are typed), the runs on workers with
// progress, pause, resume and cancel, the plot and the last step's table,
// and the outputs of the module's experiment outputs table.
import {
  button, element, fillFinalTable, outputGroup, planForm, resultsArea, runControls,
} from './experiment_elements.js';
import { ExperimentRunner, WorkerPool } from './experiment_runner.js';
import { drawPlot } from './plot_view.js';

// The date as the batch runner writes it in the metadata.
function utcNow() {
  return new Date().toISOString().replace(/\.\d+Z$/, 'Z');
}

export class ExperimentView {
  // `actions.download(name, bytes, type)`, `actions.copy(text)`,
  // `actions.announce(text)`; `fontBytes()` resolves to the plot font's bytes.
  constructor(root, module, page, actions) {
    this.root = root;
    this.module = module;
    this.page = page;
    this.actions = actions;
    this.view = module.experimentView();
    this.clock = new module.ExperimentClock();
    this.merge = null;
    this.runner = null;
    this.#build();
    this.updatePlan();
  }

  get open() {
    return !this.root.hidden;
  }

  show(open) {
    this.root.hidden = !open;
    if (!open) return;
    this.#showFormValues();
    // The workers load their modules while the plan is written.
    this.pool ??= new WorkerPool(this.#processors());
  }

  #processors() {
    return navigator.hardwareConcurrency || 2;
  }

  // The view's texts, as the module reads them.
  texts() {
    return {
      firstSeed: this.seed.value,
      runs: this.runs.value,
      steps: this.steps.value,
      lists: this.lists.map((control) => control.value),
      perRunRows: this.perRun.checked,
      jobs: this.jobs.value,
    };
  }

  fill(texts) {
    this.seed.value = texts.firstSeed;
    this.runs.value = texts.runs;
    this.steps.value = texts.steps;
    texts.lists.forEach((text, i) => {
      const control = this.lists[i];
      if (control.tagName === 'SELECT' && ![...control.options].some((option) => option.value === text)) {
        control.add(new Option(text, text)); // the module refuses it with its message
      }
      control.value = text;
    });
    this.perRun.checked = texts.perRunRows;
    this.jobs.value = texts.jobs;
    this.updatePlan();
  }

  updatePlan() {
    const read = this.module.readExperiment(this.texts(), this.page, this.#processors());
    this.plan.textContent = read.ok ? read.plan : read.message;
    this.plan.classList.toggle('problem', !read.ok);
    this.runButton.disabled = !read.ok || this.runner !== null;
    return read;
  }

  run() {
    const read = this.updatePlan();
    if (!read.ok || this.runner) return false;
    const workers = read.workers;
    this.pool ??= new WorkerPool(workers);
    this.merge?.delete();
    this.merge = new this.module.ExperimentMerge(this.texts(), this.page, workers);
    this.#showOutputs(false);
    this.table.replaceChildren();
    this.canvas.hidden = true;
    this.progress.max = read.runs;
    this.progress.value = 0;
    this.clock.start(performance.now());
    this.progressText.textContent = this.merge.progress(0, 0);
    this.runner = new ExperimentRunner(this.merge, this.pool, workers, {
      progress: (done) => this.#showProgress(done),
      settled: () => this.#showPaused(),
      done: () => this.#ended('done'),
      failed: (message) => this.#ended(this.module.stoppedText(message)),
    });
    this.#setRunning(true);
    return true;
  }

  pauseOrResume() {
    if (!this.runner) return;
    if (this.runner.paused) {
      this.runner.resume();
      this.clock.resume(performance.now());
      this.pauseButton.textContent = 'Pause';
      document.documentElement.dataset.experiment = 'running';
      this.actions.announce('experiment resumed');
    } else {
      this.runner.pause();
      this.clock.pause(performance.now());
      this.pauseButton.textContent = 'Resume';
      this.#showPausedCount();
      this.actions.announce(this.progressText.textContent);
    }
  }

  #showPausedCount() {
    this.progressText.textContent = this.merge.pausedText(this.runner.runsDone);
  }

  // Every slice asked for before the pause has come back: nothing runs
  // until Resume, and the count shown is final.
  #showPaused() {
    this.#showPausedCount();
    document.documentElement.dataset.experiment = 'paused';
  }

  cancel() {
    if (!this.runner) return;
    const done = this.runner.runsDone;
    this.runner.cancel();
    this.#ended(this.merge.cancelledText(done));
    this.merge.delete();
    this.merge = null;
  }

  #showProgress(done) {
    this.progress.value = done;
    // A slice that was on its way when the run paused still counts.
    if (this.runner?.paused) {
      this.#showPausedCount();
      return;
    }
    if (!this.clock.progressDue(performance.now())) return;
    this.progressText.textContent = this.merge.progress(done, this.clock.seconds(performance.now()));
  }

  #ended(outcome) {
    const seconds = this.clock.seconds(performance.now());
    this.runner = null;
    this.#setRunning(false);
    if (outcome !== 'done') {
      this.progressText.textContent = outcome;
      this.actions.announce(outcome);
      return;
    }
    this.date = utcNow();
    this.progress.value = this.progress.max;
    this.progressText.textContent = this.merge.doneText(seconds);
    this.actions.announce(this.progressText.textContent);
    this.#drawResults();
    this.#showOutputs(true);
    document.documentElement.dataset.experiment = 'done';
  }

  #drawResults() {
    const shown = this.counts.map((box) => box.checked);
    drawPlot(this.canvas, this.merge.plotLayout(...shown));
    this.canvas.hidden = false;
    fillFinalTable(this.table, this.merge.finalTable());
  }

  #setRunning(running) {
    for (const control of [this.seed, this.runs, this.steps, this.perRun, this.jobs, ...this.lists]) {
      control.disabled = running;
    }
    this.pauseButton.disabled = !running;
    this.cancelButton.disabled = !running;
    this.pauseButton.textContent = 'Pause';
    document.documentElement.dataset.experiment = running ? 'running' : 'idle';
    this.updatePlan();
  }

  #showOutputs(ready) {
    const perRunRows = this.merge?.perRunRows() ?? false;
    for (const [row, button] of this.outputButtons) {
      button.disabled = !ready || (row.needsPerRunRows && !perRunRows);
    }
    this.linkButton.disabled = false;
  }

  async #handOut(row) {
    const font = row.name === 'savePlot' ? await this.actions.fontBytes() : new Uint8Array();
    const output = this.merge?.output(row.name, font, this.date ?? utcNow());
    if (!output) return;
    if (row.fileName) {
      this.actions.download(row.fileName, output, row.mediaType);
    } else {
      await this.actions.copy(output);
    }
  }

  #showFormValues() {
    const values = this.module.experimentFormValues(this.page);
    this.lists.forEach((control, i) => {
      const asTheForm = this.module.asTheForm(values[i]);
      if (control.tagName === 'INPUT') control.placeholder = asTheForm;
      else control.options[0].text = asTheForm;
    });
    this.updatePlan();
  }

  #build() {
    Object.assign(this, planForm(this.view, this.module.workersPlaceholder(this.#processors())));
    this.form.addEventListener('input', () => this.updatePlan());
    this.form.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && event.target.tagName === 'INPUT') this.run();
    });
    this.runButton = button('experiment-run', 'Run', () => this.run());
    this.pauseButton = button('experiment-pause', 'Pause', () => this.pauseOrResume());
    this.cancelButton = button('experiment-cancel', 'Cancel', () => this.cancel());
    const { controls, progress, progressText } = runControls(this.runButton, this.pauseButton, this.cancelButton);
    this.progress = progress;
    this.progressText = progressText;

    this.outputButtons = this.view.outputs.map((row) => [row, button(`experiment-${row.id}`, row.label, () => this.#handOut(row))]);
    for (const [row, made] of this.outputButtons) made.title = row.tip;
    this.linkButton = button('experiment-copy-link', 'Copy Link to This Experiment',
      () => this.actions.copy(this.module.experimentLink(this.texts(), this.actions.address)));
    this.linkButton.title = 'A link that opens this view with the plan filled in and runs it';
    const outputs = outputGroup([...this.outputButtons.map(([, made]) => made), this.linkButton]);

    const { results, counts, canvas, table } = resultsArea(() => {
      if (this.merge?.complete()) this.#drawResults();
    });
    Object.assign(this, { counts, canvas, table });
    this.root.append(element('h2', { id: 'experiment-heading', textContent: 'Experiment' }),
      element('div', { className: 'experiment-plan' }, this.form, controls, outputs), results);
    this.#setRunning(false);
    this.#showOutputs(false);
  }
}
