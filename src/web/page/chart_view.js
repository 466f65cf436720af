// The population chart, drawn at the screen's device resolution from what
// the module lays out: the frame (area, caption, ticks, labels) and the
// pixels of the data lines. A set-up starts a new generation of the chart,
// which is drawn afresh; otherwise only the lines appended are added.

const kFont = '11px "Vellamir Tahoma", Tahoma, Verdana, "DejaVu Sans", sans-serif';

export class ChartView {
  constructor(canvas, page, layout) {
    this.canvas = canvas;
    this.page = page;
    this.width = layout.chart.width;
    this.height = layout.chart.height;
    this.face = layout.face;
    this.scale = 0;
    this.generation = -1;
    this.drawn = 0;
  }

  // Brings the picture up to date with the chart's elements.
  draw(scale) {
    const generation = this.page.chartGeneration();
    if (scale !== this.scale || generation !== this.generation) this.#drawAll(scale, generation);
    const count = this.page.chartElementCount();
    if (count > this.drawn) this.#drawLines(this.drawn);
    this.drawn = count;
  }

  #drawAll(scale, generation) {
    this.scale = scale;
    this.generation = generation;
    const canvas = this.canvas;
    canvas.width = Math.round(this.width * scale);
    canvas.height = Math.round(this.height * scale);
    const context = canvas.getContext('2d');
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.fillStyle = this.face;
    context.fillRect(0, 0, canvas.width, canvas.height);
    const frame = this.page.chartFrame();
    this.area = frame.area;
    context.fillStyle = '#000000';
    this.#text(context, frame.caption);
    for (const [from, to] of frame.ticks) this.#straightLine(context, from, to);
    for (const label of frame.labels) this.#text(context, label);
    // The area: white, with a one-pixel black border on its edge.
    const { left, top, right, bottom } = frame.area;
    context.fillStyle = '#ffffff';
    context.fillRect(left * scale, top * scale, (right - left + 1) * scale, (bottom - top + 1) * scale);
    context.fillStyle = '#000000';
    this.#straightLine(context, [left, top], [right, top]);
    this.#straightLine(context, [left, bottom], [right, bottom]);
    this.#straightLine(context, [left, top], [left, bottom]);
    this.#straightLine(context, [right, top], [right, bottom]);
    this.drawn = 0;
  }

  // The device pixel that stands for a chart pixel's centre, as the
  // module maps the lines' pixels.
  #device(coordinate) {
    return this.page.devicePixel(coordinate, this.scale);
  }

  // A horizontal or vertical one-device-pixel line through whole pixels.
  #straightLine(context, [x1, y1], [x2, y2]) {
    const left = this.#device(Math.min(x1, x2));
    const top = this.#device(Math.min(y1, y2));
    const right = this.#device(Math.max(x1, x2));
    const bottom = this.#device(Math.max(y1, y2));
    context.fillRect(left, top, right - left + 1, bottom - top + 1);
  }

  #text(context, placed) {
    const scale = this.scale;
    context.save();
    context.scale(scale, scale);
    context.font = kFont;
    switch (placed.how) {
      case 'top-centre':
        context.textAlign = 'center';
        context.textBaseline = 'top';
        context.fillText(placed.text, placed.x + 0.5, placed.y);
        break;
      case 'middle-right':
        context.textAlign = 'right';
        context.textBaseline = 'middle';
        context.fillText(placed.text, placed.x, placed.y + 0.5);
        break;
      default:
        context.textAlign = 'right';
        context.textBaseline = 'top';
        context.fillText(placed.text, placed.x, placed.y);
    }
    context.restore();
  }

  // The lines as the desktop chart draws them: one device pixel wide and not
  // smoothed, every pixel of a line in its colour, clipped to the area.
  #drawLines(from) {
    const context = this.canvas.getContext('2d');
    const { left, top, right, bottom } = this.area;
    const scale = this.scale;
    context.save();
    context.beginPath();
    context.rect(left * scale, top * scale, (right - left + 1) * scale, (bottom - top + 1) * scale);
    context.clip();
    for (const [colour, ...pixels] of this.page.chartLinePixelsFrom(from, scale)) {
      context.fillStyle = colour;
      for (let i = 0; i < pixels.length; i += 2) context.fillRect(pixels[i], pixels[i + 1], 1, 1);
    }
    context.restore();
  }
}
