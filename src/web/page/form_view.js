// The form: its controls, built from the form's table that the module
// gives, at their places, in their Tab order, bound to the page's Form1.
// The lattice panel shows the model's pixels; the chart has its own view.

const kTabBase = 1; // Tab positions start at 0; tabindex 0 means "in page order"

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
    this.#createLattice(root, layout.latticePanel);
    this.chartCanvas = document.createElement('canvas');
    this.chartCanvas.id = 'Chart1';
    this.chartCanvas.setAttribute('role', 'img');
    this.chartCanvas.setAttribute('aria-label', 'population chart');
    this.chartCanvas.setAttribute('aria-description', layout.chartCaption.trim());
    placeAt(this.chartCanvas, layout.chart);
    for (const element of [...this.controls.values(), this.panel, this.chartCanvas]) root.append(element);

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
    const focusable = control.kind === 'checkbox' ? element.querySelector('input') : element;
    if (control.tabPosition >= 0) focusable.tabIndex = control.tabPosition + kTabBase;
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

  #createLattice(root, place) {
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

  // The model's pixels, each lattice pixel a square of device pixels.
  drawLattice(pixels, width, height, scale) {
    const source = this.latticeSource;
    if (source.width !== width || source.height !== height) {
      source.width = width;
      source.height = height;
    }
    source.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
    const canvas = this.latticeCanvas;
    const deviceWidth = Math.round(width * scale);
    const deviceHeight = Math.round(height * scale);
    if (canvas.width !== deviceWidth || canvas.height !== deviceHeight) {
      canvas.width = deviceWidth;
      canvas.height = deviceHeight;
    }
    const context = canvas.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, deviceWidth, deviceHeight);
  }
}
