// The page: creates the module and the form it drives, and binds the
// toolbar, the status line, the dialogs and the announcements to it.
import { bindAboutToggle } from './about_toggle.js';
import { Announcer } from './announcer.js';
import { ChartView } from './chart_view.js';
import { ReportDialog, SeedDialog } from './dialogs.js';
import { copyText, download } from './downloads.js';
import { ExperimentView } from './experiment_view.js';
import { FormView } from './form_view.js';
import { LinkNotes } from './link_notes.js';
import { Offline } from './offline.js';
import { PageFit } from './page_fit.js';
import { RunLoop } from './run_loop.js';
import { Toolbar } from './toolbar.js';
import createVellamir from './vellamir.js';

// The form's font is served with the page; the chart's texts are drawn
// once it is there (a page without it draws with the fallback fonts).
const [module] = await Promise.all([
  createVellamir(),
  document.fonts.load('10px "Vellamir Tahoma"').catch(() => []),
]);
const layout = module.formLayout();
const parameters = [...new URLSearchParams(window.location.search)];
const address = `${window.location.origin}${window.location.pathname}`;
const page = new module.Page(parameters, address);
const cannotRepeat = module.cannotRepeat();
const timings = { loaded: performance.now(), firstFrame: null, runEnded: null };
window.vellamirTimings = timings; // read by the benchmark

const announcer = new Announcer(document.getElementById('announcer'));
const report = new ReportDialog(layout.title);
const status = {
  seed: document.getElementById('status-seed'),
  speed: document.getElementById('status-speed'),
  counts: document.getElementById('status-counts'),
  note: document.getElementById('status-note'),
};
const speeds = module.speeds();

let drawPending = false;
let form;
let chart;
let loop;
let toolbar;

const fit = new PageFit(document.getElementById('page'), document.getElementById('viewport'));
const offline = new Offline();
const linkNotes = new LinkNotes(page);

function drawLattice(scale) {
  const width = page.latticeWidth();
  const height = page.latticeHeight();
  if (!fit.narrow) {
    form.drawLattice(page.latticePixels(), width, height, form.latticeDeviceSize(width, height, scale, 0),
      [layout.latticePanel.width, layout.latticePanel.height]);
    return;
  }
  const device = form.latticeDeviceSize(width, height, scale, form.latticeRoom());
  const ratio = window.devicePixelRatio || 1;
  form.drawLattice(page.latticePixels(), width, height, device, device.map((pixels) => pixels / ratio));
}

function draw() {
  drawPending = false;
  const scale = fit.deviceScale();
  drawLattice(scale);
  // In one column the chart is as wide as the page.
  chart.draw(fit.narrow
    ? (window.devicePixelRatio || 1) * (chart.canvas.clientWidth / layout.chart.width) : scale);
  form.showStep(page.stepLabel());
  const counts = page.countsStatus();
  status.counts.textContent = counts;
  form.describeLattice(counts);
  if (timings.firstFrame === null) timings.firstFrame = performance.now();
}

// At most one drawing per frame of the screen, however many steps ran.
function invalidate() {
  if (drawPending) return;
  drawPending = true;
  requestAnimationFrame(draw);
}

function showSeedState() {
  status.seed.textContent = page.seedStatus();
  toolbar.showRepeatable(page.repeatable());
}

function showSpeed() {
  const speed = speeds.find((each) => each.name === page.speedName());
  status.speed.textContent = speed.status;
  toolbar.showSpeed(speed.name);
}

function note(text) {
  status.note.textContent = text;
  announcer.now(text);
}

function showReport(text) {
  report.show(text, () => loop.kick());
}

function setup() {
  const problem = page.setupClick();
  if (problem) {
    showReport(problem);
    return;
  }
  linkNotes.dismiss();
  showSeedState();
  invalidate();
  loop.kick();
}

function startStop() {
  page.stopClick();
  loop.kick();
}

// The chart as drawn on its canvas, at device resolution.
function drawnChart() {
  const canvas = chart.canvas;
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  return { width: canvas.width, height: canvas.height, data };
}

// One output of the outputs table: a file to download or a text to copy.
async function handOut(row) {
  const output = page.output(row.name, row.drawnChart ? drawnChart() : null);
  if (row.fileName) {
    if (output) download(row.fileName, output, row.mediaType);
    return;
  }
  if (!output) {
    if (row.needsRepeatableRun) note(cannotRepeat);
    return;
  }
  note((await copyText(output)) ? `Copied: ${output}` : `Could not copy: ${output}`);
}

form = new FormView(document.getElementById('form'), layout, page, { setup, startStop });
chart = new ChartView(form.chartCanvas, page, layout);
const seedDialog = new SeedDialog((typed) => page.chooseSeed(typed), () => {
  showSeedState();
  note(`${page.seedStatus()}: takes effect at the next set-up`);
});
toolbar = new Toolbar(document.getElementById('toolbar'), speeds, module.outputs(), cannotRepeat, {
  // A single step is shown at once, as a pause is: the page draws it
  // without waiting for the screen's next frame.
  singleStep: () => {
    if (loop.singleStep()) draw();
  },
  speed: (name) => {
    page.setSpeed(name);
    showSpeed();
    loop.kick();
  },
  seed: () => seedDialog.show(page.chosenSeed()),
  output: handOut,
  experiment: () => showExperiment(!experiment.open),
});

// The plot's font: the form's, which the page loads anyway.
let plotFont = null;
function fontBytes() {
  plotFont ??= fetch('tahoma.ttf').then((response) => response.arrayBuffer()).then((bytes) => new Uint8Array(bytes))
    .catch(() => new Uint8Array());
  return plotFont;
}
const experiment = new ExperimentView(document.getElementById('experiment'), module, page, {
  download,
  copy: async (text) => note((await copyText(text)) ? `Copied: ${text}` : `Could not copy: ${text}`),
  announce: (text) => announcer.now(text),
  fontBytes,
  address,
});
function showExperiment(open) {
  experiment.show(open);
  toolbar.showExperiment(open);
  if (open) document.getElementById('experiment-heading').scrollIntoView({ block: 'nearest' });
}
// A link to an experiment opens the view with its plan and runs it.
const linkedExperiment = module.experimentLinkTexts(parameters);
if (linkedExperiment) {
  showExperiment(true);
  experiment.fill(linkedExperiment);
  experiment.run();
}
loop = new RunLoop(page, {
  onStep: () => {
    invalidate();
    announcer.step(`step ${page.stepLabel()}`);
  },
  onError: showReport,
  onStateChange: (running) => {
    toolbar.showRunning(running);
    document.documentElement.dataset.run = running ? 'running' : 'paused';
    if (!running && page.timeStep() >= layout.runLength && timings.runEnded === null) {
      timings.runEnded = performance.now();
    }
    // A run that stands still shows its last step at once.
    if (running) {
      invalidate();
    } else {
      draw();
    }
    // The last step's counts are exact once the run stands still.
    announcer.now(running ? 'running' : `paused at step ${page.stepLabel()}`);
    if (!running) offline.register();
  },
  isBlocked: () => report.open,
});

toolbar.showRunning(page.timerActive());
document.documentElement.dataset.run = page.timerActive() ? 'running' : 'paused';
showSeedState();
showSpeed();

window.addEventListener('resize', () => {
  fit.fit();
  invalidate();
});
fit.fit();
draw();
form.focusFirst();
// A growth probability from the link that does not convert: the form's own
// report, as new Setup gives it; the run waits.
if (page.startReport()) showReport(page.startReport());
loop.kick();

bindAboutToggle(document.getElementById('about-toggle'), document.getElementById('about-text'));
if (!page.timerActive()) offline.register();
