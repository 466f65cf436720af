/*
 * The layout, given in layout pixels, is multiplied up to device pixels first and only then
 * rasterised, so edges and text gain detail with the scale. Everything reaches the raster through
 * one blending routine that clips and mixes, and later shapes cover earlier ones: border and
 * background, bands, lines, ticks, keys, then texts. The PNG is this same drawing at scale 1,
 * passed to the encoder.
 */
#include "export/plot_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "chart/line_pixels.h"
#include "export/font_face.h"
#include "export/png_encoding.h"

namespace vellamir::exporting {

namespace {

using chart::Color;
using chart::PixelBox;
using chart::PixelPoint;

class Picture {
 public:
  // Filling with 255 makes the picture opaque white; blending changes only the three colour bytes,
  // so alpha stays 255.
  Picture(int width, int height)
      : width_(width),
        height_(height),
        rgba_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255) {}

  // Blends a colour over the pixel at `alpha` of 255, inside `clip` only.
  void Blend(int x, int y, Color color, int alpha, const PixelBox& clip) {
    if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) return;
    // A clip box may reach beyond the picture, so this second test is what keeps the index inside
    // the buffer.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* pixel =
        &rgba_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    // A Color holds red in its lowest byte, then green, then blue.
    const int channels[3] = {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
    for (int c = 0; c < 3; ++c) {
      // Adding 127 rounds to the nearest value instead of down. Alpha 255 gives the colour
      // exactly; black at alpha 128 over white gives (0 + 255 * 127 + 127) / 255 = 127.
      pixel[c] = static_cast<std::uint8_t>((channels[c] * alpha + pixel[c] * (255 - alpha) + 127) / 255);
    }
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Moves the buffer out, so nothing may be drawn afterwards; the width and height stay readable.
  std::vector<std::uint8_t> TakeRgba() { return std::move(rgba_); }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
};

// Inside a border `width` pixels wide.
PixelBox Inside(const PixelBox& box, int width) {
  return {box.left + width, box.top + width, box.right - width, box.bottom - width};
}

// A layout pixel as `scale` x `scale` device pixels: a box covers all of
// its pixels' blocks, a point is its block's top-left pixel (where lines
// `scale` times as wide extend from).
PixelBox Scaled(const PixelBox& box, int scale) {
  // Right and bottom are inclusive, hence the added scale - 1: columns 2 to 4 at scale 3 become 6
  // to 14, nine device pixels for three.
  return {box.left * scale, box.top * scale, box.right * scale + scale - 1, box.bottom * scale + scale - 1};
}

PixelPoint Scaled(PixelPoint point, int scale) { return {point.x * scale, point.y * scale}; }

std::vector<PixelPoint> Scaled(const std::vector<PixelPoint>& points, int scale) {
  std::vector<PixelPoint> scaled;
  scaled.reserve(points.size());
  for (const PixelPoint point : points) scaled.push_back(Scaled(point, scale));
  return scaled;
}

chart::PlotLine Scaled(const chart::PlotLine& line, int scale) {
  chart::PlotLine scaled{Scaled(line.points, scale), line.color, line.width * scale, line.dashes};
  // Dash lengths grow with the line, or the pattern would look finer on a denser screen.
  for (int& dash : scaled.dashes) dash *= scale;
  return scaled;
}

void FillBox(Picture& picture, const PixelBox& box, Color color) {
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) picture.Blend(x, y, color, 255, box);
  }
}

// A polygon filled where pixel centres lie inside it (even-odd), each pixel
// blended once.
void FillPolygon(Picture& picture, const chart::PlotBand& band, const PixelBox& clip) {
  const std::vector<PixelPoint>& points = band.points;
  // Fewer than three points enclose nothing, and an empty list would give minmax_element no point
  // to refer to.
  if (points.size() < 3) return;
  std::vector<double> crossings;
  // Only the rows the polygon spans: a band is mostly a thin strip.
  const auto [lowest, highest] =
      std::minmax_element(points.begin(), points.end(), [](PixelPoint a, PixelPoint b) { return a.y < b.y; });
  for (int y = std::max(clip.top, lowest->y); y <= std::min(clip.bottom, highest->y); ++y) {
    crossings.clear();
    const double centre = y + 0.5;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const PixelPoint a = points[i];
      const PixelPoint b = points[(i + 1) % points.size()];
      // One end counts as inside and the other does not, so a corner shared by two edges is not
      // counted twice: an edge from y 3 to 7 crosses rows 3 to 6. Level edges are skipped too,
      // which keeps the division below from dividing by zero.
      if ((a.y <= y) == (b.y <= y)) continue;  // the edge does not cross this row's centre
      crossings.push_back(a.x + 0.5 + (centre - (a.y + 0.5)) * (b.x - a.x) / (b.y - a.y));
    }
    // A closed outline crosses a row an even number of times, so the sorted crossings pair up as
    // the start and end of each filled stretch.
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // The first pixel whose centre is at or right of the crossing. Crossings at 2.5 and 5.5 give
      // from 2 and to 5, filling 2, 3 and 4; with the end left out, bands that share an edge do
      // not both blend its pixels.
      const int from = static_cast<int>(std::ceil(crossings[i] - 0.5));
      const int to = static_cast<int>(std::ceil(crossings[i + 1] - 0.5));
      for (int x = std::max(from, clip.left); x < std::min(to, clip.right + 1); ++x) {
        picture.Blend(x, y, band.color, band.alpha, clip);
      }
    }
  }
}

// A line through its points, `width` pixels wide (the extra pixels below a
// flat step, right of a steep one), its dashes running on across corners.
void DrawLine(Picture& picture, const chart::PlotLine& line, const PixelBox& clip) {
  int period = 0;
  for (const int dash : line.dashes) period += dash;
  long along = 0;
  // Even entries of dashes are drawn and odd ones are gaps; no dashes means a solid line. With
  // dashes 4 and 2, pixel 9 falls at position 3 and is drawn, while pixel 10 falls at position 4,
  // in the gap.
  const auto drawn = [&](long at) {
    if (period == 0) return true;
    long position = at % period;
    for (std::size_t i = 0; i < line.dashes.size(); ++i) {
      if (position < line.dashes[i]) return i % 2 == 0;
      position -= line.dashes[i];
    }
    return true;
  };
  for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
    const PixelPoint a = line.points[i];
    const PixelPoint b = line.points[i + 1];
    const bool flat = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
    const bool lastSegment = i + 2 == line.points.size();
    chart::ForEachLinePixel(a, b, [&](int x, int y, bool last) {
      // A segment's last pixel is the next one's first: drawn once.
      if (last && !lastSegment) return;
      if (drawn(along)) {
        for (int w = 0; w < line.width; ++w) picture.Blend(flat ? x : x + w, flat ? y + w : y, line.color, 255, clip);
      }
      // Counts gap pixels as well, and runs on from one segment to the next, which is what carries
      // the pattern round corners.
      ++along;
    });
  }
}

void DrawText(Picture& picture, const FontFace& face, const chart::PlacedText& text, int scale) {
  // The face is already built at device size, so its measurements are not scaled again; only the
  // anchor is.
  const int width = face.Width(text.text);
  const int height = face.Height();
  int left = text.anchor.x * scale;
  int top = text.anchor.y * scale;
  switch (text.how) {
    case chart::TextAnchor::kTopCentre:
      left -= width / 2;
      break;
    case chart::TextAnchor::kMiddleRight:
      left -= width;
      top -= height / 2;
      break;
    case chart::TextAnchor::kTopRight:
      left -= width;
      break;
    case chart::TextAnchor::kMiddleLeft:
      // Leaves one layout pixel between the anchor and the text.
      left += scale;
      top -= height / 2;
      break;
  }
  const PixelBox whole{0, 0, picture.Width() - 1, picture.Height() - 1};
  face.Draw(text.text, left, top,
            [&](int x, int y, int coverage) { picture.Blend(x, y, text.color, coverage, whole); });
}

}  // namespace

std::optional<PlotPixels> DrawPlot(const chart::PlotLayout& layout, std::span<const std::uint8_t> font, int scale) {
  const FontFace face(font, kPlotTextSize * scale);
  // Sizes are checked before the picture is made, since a negative one would turn into an enormous
  // allocation.
  if (!face.Valid() || layout.width <= 0 || layout.height <= 0 || scale < 1) return std::nullopt;
  Picture picture(layout.width * scale, layout.height * scale);
  const PixelBox whole{0, 0, picture.Width() - 1, picture.Height() - 1};
  const PixelBox area = Scaled(layout.area, scale);
  // The black box is painted over with white except for a rim `scale` pixels wide, which remains
  // as the border. Bands and lines are then clipped within that rim, while ticks, keys and texts
  // may lie anywhere in the picture.
  FillBox(picture, area, clBlack);
  const PixelBox inside = Inside(area, scale);
  FillBox(picture, inside, clWhite);
  for (const chart::PlotBand& band : layout.bands) {
    FillPolygon(picture, {Scaled(band.points, scale), band.color, band.alpha}, inside);
  }
  for (const chart::PlotLine& line : layout.lines) DrawLine(picture, Scaled(line, scale), inside);
  for (const chart::PixelLine& tick : layout.ticks) {
    DrawLine(picture, Scaled(chart::PlotLine{{tick.from, tick.to}, clBlack, 1, {}}, scale), whole);
  }
  for (const chart::PlotLine& key : layout.keys) DrawLine(picture, Scaled(key, scale), whole);
  for (const chart::PlacedText& text : layout.texts) DrawText(picture, face, text, scale);
  return PlotPixels{picture.Width(), picture.Height(), picture.TakeRgba()};
}

std::optional<std::string> PlotPng(const chart::PlotLayout& layout, std::span<const std::uint8_t> font) {
  const std::optional<PlotPixels> pixels = DrawPlot(layout, font, 1);
  if (!pixels) return std::nullopt;
  return EncodeRgbaPng(pixels->width, pixels->height, pixels->rgba);
}

}  // namespace vellamir::exporting
