// What the page adds to the form, as the desktop's menus do: single step,
// speed and seed; the counts, lattice and chart as files; the batch command
// and a link that repeat the run.

function button(id, text, title, onClick) {
  const element = document.createElement('button');
  element.type = 'button';
  element.id = id;
  element.textContent = text;
  element.title = title;
  element.addEventListener('click', onClick);
  return element;
}

// The items of one kind stay together when the toolbar wraps, as the
// desktop's menus group them.
function group(label, ...items) {
  const element = document.createElement('span');
  element.className = 'group';
  element.setAttribute('role', 'group');
  element.setAttribute('aria-label', label);
  element.append(...items);
  return element;
}

export const kCannotRepeat =
  'This run took its seeds from the clock and cannot be repeated: choose a fixed seed (Seed…) and start a new run.';

export class Toolbar {
  constructor(root, speeds, actions) {
    this.singleStep = button('single-step', 'Single Step', 'One time step while the run is paused', actions.singleStep);
    const speedLabel = document.createElement('label');
    speedLabel.textContent = 'Speed ';
    this.speed = document.createElement('select');
    this.speed.id = 'speed';
    for (const speed of speeds) this.speed.add(new Option(speed.label, speed.name));
    this.speed.addEventListener('change', () => actions.speed(this.speed.value));
    speedLabel.append(this.speed);
    const seed = button('choose-seed', 'Seed…', 'Seeds from the clock, or a fixed seed that makes runs repeatable',
      actions.seed);
    const counts = button('export-counts', 'Export Counts', 'The counts of every step of this run as CSV',
      actions.exportCounts);
    const lattice = button('save-lattice', 'Save Lattice Picture', 'The lattice as a PNG picture', actions.saveLattice);
    const chart = button('save-chart', 'Save Chart Picture', 'The chart as a PNG picture', actions.saveChart);
    this.copyCommand = button('copy-command', 'Copy Batch Command', '', actions.copyCommand);
    this.copyLink = button('copy-link', 'Copy Link to This Run', '', actions.copyLink);
    root.append(group('Run', this.singleStep, speedLabel, seed), group('Files', counts, lattice, chart),
      group('Repeat this run', this.copyCommand, this.copyLink));
  }

  showRunning(running) {
    this.singleStep.disabled = running;
  }

  showSpeed(name) {
    this.speed.value = name;
  }

  // A run that took its seeds from the clock cannot be repeated: the two
  // copies say so (they stay focusable, so that the reason can be heard).
  showRepeatable(repeatable) {
    for (const [element, what] of [[this.copyCommand, 'the vellamir-batch command'], [this.copyLink, 'a link']]) {
      element.setAttribute('aria-disabled', String(!repeatable));
      element.title = repeatable ? `Copy ${what} that repeats this run` : kCannotRepeat;
    }
  }
}
