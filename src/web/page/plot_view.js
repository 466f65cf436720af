// Draws an experiment's plot from the layout the module makes: the area,
// the bands, the mean lines with their dashes, the ticks, the legend's keys
// and the texts, at the screen's device pixels, so it is crisp at any ratio.
const kFont = '11px "Vellamir Tahoma", Tahoma, Verdana, "DejaVu Sans", sans-serif';

function path(context, points) {
  context.beginPath();
  for (let i = 0; i < points.length; i += 2) {
    const x = points[i] + 0.5;
    const y = points[i + 1] + 0.5;
    if (i === 0) context.moveTo(x, y);
    else context.lineTo(x, y);
  }
}

function stroke(context, line) {
  context.strokeStyle = line.colour;
  context.lineWidth = line.width;
  context.setLineDash(line.dashes);
  path(context, line.points);
  context.stroke();
}

const kAlign = {
  'top-centre': ['center', 'top'],
  'middle-right': ['right', 'middle'],
  'middle-left': ['left', 'middle'],
  'top-right': ['right', 'top'],
};

export function drawPlot(canvas, layout) {
  const ratio = window.devicePixelRatio || 1;
  canvas.width = Math.round(layout.width * ratio);
  canvas.height = Math.round(layout.height * ratio);
  canvas.style.width = `${layout.width}px`;
  canvas.style.height = `${layout.height}px`;
  const context = canvas.getContext('2d');
  context.setTransform(ratio, 0, 0, ratio, 0, 0);
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, layout.width, layout.height);
  const { left, top, right, bottom } = layout.area;
  context.fillStyle = '#000000';
  context.fillRect(left, top, right - left + 1, bottom - top + 1);
  context.fillStyle = '#ffffff';
  context.fillRect(left + 1, top + 1, right - left - 1, bottom - top - 1);

  context.save();
  context.beginPath();
  context.rect(left + 1, top + 1, right - left - 1, bottom - top - 1);
  context.clip();
  for (const band of layout.bands) {
    context.globalAlpha = band.alpha / 255;
    context.fillStyle = band.colour;
    path(context, band.points);
    context.fill();
  }
  context.globalAlpha = 1;
  for (const line of layout.lines) stroke(context, line);
  context.restore();

  context.fillStyle = '#000000';
  for (const [x1, y1, x2, y2] of layout.ticks) {
    context.fillRect(Math.min(x1, x2), Math.min(y1, y2), Math.abs(x2 - x1) + 1, Math.abs(y2 - y1) + 1);
  }
  for (const key of layout.keys) stroke(context, key);
  context.setLineDash([]);
  context.font = kFont;
  for (const text of layout.texts) {
    [context.textAlign, context.textBaseline] = kAlign[text.how];
    context.fillText(text.text, text.x + (text.how === 'middle-left' ? 1 : 0), text.y + 0.5);
  }
}
