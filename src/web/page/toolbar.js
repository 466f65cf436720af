// What the page adds to the form, as the desktop's menus do: single step,
// speed and seed; a File menu with the files of the module's outputs table;
// and the texts that repeat the run (the batch command and a link), which
// stay in view. One row from 800 pixels on.

function button(id, text, title, onClick) {
  const element = document.createElement('button');
  element.type = 'button';
  element.id = id;
  element.textContent = text;
  element.title = title;
  element.addEventListener('click', onClick);
  return element;
}

// The items of one kind stay together, as the desktop's menus group them.
function group(label, ...items) {
  const element = document.createElement('span');
  element.className = 'group';
  element.setAttribute('role', 'group');
  element.setAttribute('aria-label', label);
  element.append(...items);
  return element;
}

// A button that shows and hides a list of buttons below it (a disclosure:
// Tab reaches the items, Escape or a click elsewhere closes it, and the
// focus goes back to the button).
class MenuButton {
  constructor(id, text, items) {
    this.root = document.createElement('span');
    this.root.className = 'menu';
    this.button = button(id, `${text} ▾`, `${text}: ${items.map((item) => item.textContent).join(', ')}`,
      () => this.toggle());
    this.button.setAttribute('aria-expanded', 'false');
    this.list = document.createElement('div');
    this.list.id = `${id}-items`;
    this.list.className = 'menu-items';
    this.list.hidden = true;
    this.list.append(...items);
    this.button.setAttribute('aria-controls', this.list.id);
    this.root.append(this.button, this.list);
    for (const item of items) item.addEventListener('click', () => this.close());
    this.root.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && !this.list.hidden) {
        event.preventDefault();
        this.close();
        this.button.focus();
      }
    });
    document.addEventListener('pointerdown', (event) => {
      if (!this.root.contains(event.target)) this.close();
    });
    this.root.addEventListener('focusout', (event) => {
      if (event.relatedTarget && !this.root.contains(event.relatedTarget)) this.close();
    });
  }

  toggle() {
    const open = this.list.hidden;
    this.list.hidden = !open;
    this.button.setAttribute('aria-expanded', String(open));
  }

  close() {
    this.list.hidden = true;
    this.button.setAttribute('aria-expanded', 'false');
  }
}

export class Toolbar {
  // `outputs` is the module's outputs table; `actions.output(row)` hands
  // one out.
  constructor(root, speeds, outputs, cannotRepeat, actions) {
    this.cannotRepeat = cannotRepeat;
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
    // The outputs by their groups, in the table's order: the files in a
    // File menu, the other groups in view.
    const groups = new Map();
    this.needRepeatableRun = [];
    for (const row of outputs) {
      const element = button(row.id, row.label, row.tip, () => actions.output(row));
      if (row.needsRepeatableRun) this.needRepeatableRun.push([element, row.tip]);
      if (!groups.has(row.group)) groups.set(row.group, []);
      groups.get(row.group).push(element);
    }
    this.experiment = button('open-experiment', 'Experiment', 'Many runs of many settings on every processor, with their means, deviations and plot', actions.experiment);
    this.experiment.setAttribute('aria-expanded', 'false');
    this.experiment.setAttribute('aria-controls', 'experiment');
    root.append(group('Run', this.singleStep, speedLabel, seed, this.experiment));
    for (const [title, items] of groups) {
      root.append(title === 'Files' ? group(title, new MenuButton('file-menu', 'File', items).root)
        : group(title, ...items));
    }
  }

  showRunning(running) {
    this.singleStep.disabled = running;
  }

  showExperiment(open) {
    this.experiment.setAttribute('aria-expanded', String(open));
  }

  showSpeed(name) {
    this.speed.value = name;
  }

  // A run that took its seeds from the clock cannot be repeated: the copies
  // say so (they stay focusable, so that the reason can be heard).
  showRepeatable(repeatable) {
    for (const [element, tip] of this.needRepeatableRun) {
      element.setAttribute('aria-disabled', String(!repeatable));
      element.title = repeatable ? tip : this.cannotRepeat;
    }
  }
}
