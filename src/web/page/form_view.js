// The form: its controls, built from the form's table that the module
// gives, at their places, bound to the page's session. The elements stand in
// the document in the form's Tab order (the lattice first, each label just
// before its field, the step counter after its label, the chart last), so
// that Tab, a screen reader and the one-column layout of a narrow screen
// all follow it without any tabindex. The lattice panel shows the model's
// pixels; the chart has its own view.

// The controls in the document's order: those that take the focus by their
// Tab position, each after the labels that name it, then the others, each
// after its labels.
function documentOrder(controls) {
  const order = [];
  const place = (control) => {
    if (order.includes(control)) return;
    for (const label of controls) {
      if (label.buddy === control.name && !order.includes(label)) order.push(label);
    }
    order.push(control);
  };
  controls.filter((control) => control.tabPosition >= 0).sort((a, b) => a.tabPosition - b.tabPosition).forEach(place);
  controls.filter((control) => !control.buddy).forEach(place);
  controls.forEach(place);
  return order;
}

function placeAt(element, place) {
  element.style.left = `${place.x}px`;
  element.style.top = `${place.y}px`;
  element.style.width = `${place.width}px`;
  element.style.height = `${place.height}px`;
}

// A label keeps its fixed edge when the font needs more room than its place.
function placeLabel(element, control, formWidth) {
  const { x, y, width, height } = control.place;
  element.style.top = `${y}px`;
  element.style.height = `${height}px`;
  element.style.minWidth = `${width}px`;
  if (control.edge === 'right') {
    element.style.right = `${formWidth - (x + width)}px`;
    element.classList.add('right');
  } else {
    element.style.left = `${x}px`;
  }
}

export class FormView {
  constructor(root, layout, page, handlers) {
    this.page = page;
    this.controls = new Map();
    root.style.width = `${layout.width}px`;
    root.style.height = `${layout.height}px`;
    root.style.background = layout.face;
    root.setAttribute('aria-label', layout.title);
    for (const control of layout.controls) this.controls.set(control.name, this.#create(control, layout));
    for (const control of layout.controls) this.#bindBuddy(control);
    this.#createLattice(layout.latticePanel);
    this.pixelsPerSite = layout.pixelsPerSite;
    this.chartCanvas = document.createElement('canvas');
    this.chartCanvas.id = 'Chart1';
    this.chartCanvas.setAttribute('role', 'img');
    this.chartCanvas.setAttribute('aria-label', 'population chart');
    this.chartCanvas.setAttribute('aria-description', layout.chartCaption.trim());
    placeAt(this.chartCanvas, layout.chart);
    const ordered = documentOrder(layout.controls).map((control) => this.controls.get(control.name));
    root.append(this.panel, ...ordered, this.chartCanvas);

    this.controls.get('B_setup').addEventListener('click', () => handlers.setup());
    this.controls.get('B_stop').addEventListener('click', () => handlers.startStop());
    for (const control of layout.controls) {
      const element = this.controls.get(control.name);
      if (control.kind === 'edit') {
        element.addEventListener('input', () => page.setText(control.name, element.value));
      } else if (control.kind === 'checkbox') {
        const box = element.querySelector('input');
        box.addEventListener('change', () => page.setBox(control.name, box.checked));
        // Return presses a focused box as Space does, as in the window.
        box.addEventListener('keydown', (event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            box.click();
          }
        });
      }
    }
  }

  #create(control, layout) {
    let element;
    switch (control.kind) {
      case 'label':
        element = document.createElement(control.buddy ? 'label' : 'span');
        element.className = 'label';
        element.textContent = control.text;
        placeLabel(element, control, layout.width);
        break;
      case 'button':
        element = document.createElement('button');
        element.type = 'button';
        element.textContent = control.text;
        placeAt(element, control.place);
        element.style.minWidth = `${control.place.width}px`;
        element.style.width = 'auto';
        break;
      case 'checkbox': {
        element = document.createElement('label');
        element.className = 'check';
        const box = document.createElement('input');
        box.type = 'checkbox';
        box.id = `${control.name}-box`;
        box.checked = this.page.boxOf(control.name);
        element.append(box, document.createTextNode(control.text));
        placeAt(element, control.place);
        element.style.width = 'auto';
        element.style.minWidth = `${control.place.width}px`;
        break;
      }
      case 'edit':
        element = document.createElement('input');
        element.type = 'text';
        element.value = this.page.textOf(control.name);
        element.autocomplete = 'off';
        element.spellcheck = false;
        if (control.accessibleName) element.setAttribute('aria-label', control.accessibleName);
        placeAt(element, control.place);
        break;
      default:
        throw new Error(`unknown control kind ${control.kind}`);
    }
    element.id = control.name;
    if (control.tabPosition < 0 && control.kind !== 'label') element.tabIndex = -1;
    return element;
  }

  // A label names its field; the step counter's label describes the counter.
  #bindBuddy(control) {
    if (!control.buddy) return;
    const label = this.controls.get(control.name);
    const buddy = this.controls.get(control.buddy);
    if (buddy.tagName === 'INPUT') {
      label.htmlFor = buddy.id;
    } else {
      buddy.setAttribute('aria-describedby', label.id);
    }
  }

  #createLattice(place) {
    // The frame lies around the picture, so that every site shows at its
    // place in the form.
    this.panel = document.createElement('div');
    this.panel.className = 'panel';
    this.panel.id = 'ZeichenPanel';
    placeAt(this.panel, { x: place.x - 2, y: place.y - 2, width: place.width + 4, height: place.height + 4 });
    this.latticeCanvas = document.createElement('canvas');
    this.latticeCanvas.id = 'DrawImage';
    this.latticeCanvas.setAttribute('role', 'img');
    this.latticeCanvas.setAttribute('aria-label', 'lattice picture');
    this.latticeCanvas.style.width = `${place.width}px`;
    this.latticeCanvas.style.height = `${place.height}px`;
    this.panel.append(this.latticeCanvas);
    this.latticeSource = document.createElement('canvas');
  }

  focusFirst() {
    this.controls.get('B_setup').focus();
  }

  showStep(text) {
    const label = this.controls.get('lbl_Steps');
    if (label.textContent !== text) label.textContent = text;
  }

  // The lattice's text alternative: what it shows now.
  describeLattice(counts) {
    const name = `lattice picture, ${counts}`;
    if (this.latticeCanvas.getAttribute('aria-label') !== name) this.latticeCanvas.setAttribute('aria-label', name);
  }

  // The lattice's size on the screen, in device pixels: its place in the
  // form at `scale` device pixels a form pixel, or (`narrowWidth`, in CSS
  // pixels, for the one-column layout) as wide as that, with a whole number
  // of device pixels a site where it can.
  latticeDeviceSize(width, height, scale, narrowWidth) {
    if (!narrowWidth) return [Math.round(width * scale), Math.round(height * scale)];
    const sites = width / this.pixelsPerSite;
    const ratio = window.devicePixelRatio || 1;
    const perSite = Math.max(1, Math.floor((narrowWidth * ratio) / sites));
    return [sites * perSite, (height / this.pixelsPerSite) * perSite];
  }

  // The room for the lattice in the one-column layout, in CSS pixels: the
  // form's width less the panel's frame.
  latticeRoom() {
    return this.panel.parentElement.clientWidth - (this.panel.offsetWidth - this.latticeCanvas.offsetWidth);
  }

  // The model's pixels on a canvas of that many device pixels, each lattice
  // pixel a block of device pixels, shown at `cssSize` ([width, height] in
  // CSS pixels).
  drawLattice(pixels, width, height, [deviceWidth, deviceHeight], [cssWidth, cssHeight]) {
    const source = this.latticeSource;
    if (source.width !== width || source.height !== height) {
      source.width = width;
      source.height = height;
    }
    source.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
    const canvas = this.latticeCanvas;
    if (canvas.width !== deviceWidth || canvas.height !== deviceHeight) {
      canvas.width = deviceWidth;
      canvas.height = deviceHeight;
    }
    if (canvas.style.width !== `${cssWidth}px`) {
      canvas.style.width = `${cssWidth}px`;
      canvas.style.height = `${cssHeight}px`;
    }
    const context = canvas.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, deviceWidth, deviceHeight);
  }
}
