// The experiment view's elements, made from the module's view table: the
// plan's form, the run controls, the output buttons and the results (the
// counts shown, the plot in its frame, the last step's table). What they do
// is the view's (experiment_view.js).

export function element(tag, properties = {}, ...children) {
  const made = document.createElement(tag);
  Object.assign(made, properties);
  made.append(...children);
  return made;
}

function labelled(text, control) {
  return element('label', {}, element('span', { className: 'experiment-label', textContent: text }), control);
}

function line(id, value) {
  return element('input', { id, type: 'text', value, autocomplete: 'off', spellcheck: false });
}

export function button(id, text, onClick) {
  const made = element('button', { id, type: 'button', textContent: text });
  made.addEventListener('click', onClick);
  return made;
}

// {form, seed, runs, steps, lists, perRun, jobs, plan}: a list a setting
// field (a select for a box), in the view's order.
export function planForm(view, workersPlaceholder) {
  const defaults = view.defaults;
  const made = {
    seed: line('experiment-seed', defaults.firstSeed),
    runs: line('experiment-runs', defaults.runs),
    steps: line('experiment-steps', defaults.steps),
  };
  const rows = [labelled('First seed', made.seed), labelled('Runs per setting', made.runs),
    labelled('Steps', made.steps)];
  made.lists = view.fields.map((field) => {
    if (field.box) {
      const select = element('select', { id: `experiment-${field.name}` });
      for (const choice of view.boxChoices) select.add(new Option(choice.label, choice.value));
      return select;
    }
    const input = line(`experiment-${field.name}`, '');
    input.title = view.listTip;
    return input;
  });
  view.fields.forEach((field, i) => rows.push(labelled(field.name, made.lists[i])));
  made.perRun = element('input', { id: 'experiment-per-run', type: 'checkbox' });
  rows.push(element('label', { className: 'experiment-box' }, made.perRun, " Keep every run's rows (per-run CSV)"));
  made.jobs = line('experiment-jobs', defaults.jobs);
  made.jobs.placeholder = workersPlaceholder;
  made.jobs.title = view.workersTip;
  rows.push(labelled('Workers', made.jobs));
  made.plan = element('p', { id: 'experiment-plan' });
  made.plan.setAttribute('role', 'status');
  made.form = element('div', { className: 'experiment-form' }, ...rows, made.plan);
  return made;
}

// {controls, progress, progressText} around the three buttons given.
export function runControls(runButton, pauseButton, cancelButton) {
  const progress = element('progress', { id: 'experiment-progress', max: 1, value: 0 });
  progress.setAttribute('aria-label', 'Runs done');
  const progressText = element('p', { id: 'experiment-progress-text' });
  progressText.setAttribute('aria-live', 'polite');
  const controls = element('div', { className: 'experiment-controls' },
    runButton, pauseButton, cancelButton, progress, progressText);
  return { controls, progress, progressText };
}

// The group of the output buttons and the link button.
export function outputGroup(buttons) {
  const outputs = element('div', { className: 'experiment-outputs' }, ...buttons);
  outputs.setAttribute('role', 'group');
  outputs.setAttribute('aria-label', 'Experiment files and links');
  return outputs;
}

// {results, counts, canvas, table}: the boxes of the counts shown (calling
// `onShownChange`), the plot and the table.
export function resultsArea(onShownChange) {
  const labels = ['total', 'state 2', 'state 1'].map((name, i) => {
    const box = element('input', { type: 'checkbox', id: `experiment-show-${i}`, checked: true });
    box.addEventListener('change', onShownChange);
    return element('label', {}, box, ` ${name}`);
  });
  const shown = element('fieldset', { className: 'experiment-counts' }, element('legend', { textContent: 'Counts shown' }),
    ...labels);
  const canvas = element('canvas', { id: 'experiment-plot', hidden: true });
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', 'Plot of the mean counts per setting; the table gives the last step');
  const table = element('table', { id: 'experiment-table' });
  // On a screen narrower than the plot it scrolls sideways in its frame,
  // at its own size, so that its text stays readable.
  const frame = element('div', { className: 'experiment-plot-frame', tabIndex: 0 }, canvas);
  frame.setAttribute('role', 'region');
  frame.setAttribute('aria-label', 'Plot');
  const results = element('div', { className: 'experiment-results' }, shown, frame, table);
  return { results, counts: labels.map((label) => label.querySelector('input')), canvas, table };
}

// The last step's table ({headings, rows}) into its element.
export function fillFinalTable(tableElement, table) {
  const head = element('tr', {}, ...table.headings.map((text) => element('th', { scope: 'col', textContent: text })));
  const rows = table.rows.map((cells) => element('tr', {},
    element('th', { scope: 'row', textContent: cells[0] }),
    ...cells.slice(1).map((text) => element('td', { textContent: text }))));
  tableElement.replaceChildren(
    element('caption', { textContent: 'Mean ± standard deviation at the last step, per setting' }),
    element('thead', {}, head), element('tbody', {}, ...rows));
}
