// What the page adds to the form, as the desktop's menus do: single step,
// speed and seed, and a button for every output of the module's outputs
// table (the files, the batch command and a link that repeat the run).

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
    const groups = new Map();
    this.needRepeatableRun = [];
    for (const row of outputs) {
      const element = button(row.id, row.label, row.tip, () => actions.output(row));
      if (row.needsRepeatableRun) this.needRepeatableRun.push([element, row.tip]);
      if (!groups.has(row.group)) groups.set(row.group, []);
      groups.get(row.group).push(element);
    }
    root.append(group('Run', this.singleStep, speedLabel, seed),
      ...[...groups].map(([title, items]) => group(title, ...items)));
  }

  showRunning(running) {
    this.singleStep.disabled = running;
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
