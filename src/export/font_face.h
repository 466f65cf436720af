// Text drawn from a TrueType font into pixel coverage, by our own code from
// the font's outlines rather than by a window system, so that a picture
// with text has the same bytes on every platform and in the browser.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace vellamir::exporting {

// What a text covers of a pixel, 0 (nothing) to 255 (all of it).
using CoverageSink = std::function<void(int x, int y, int coverage)>;

class FontFace {
 public:
  // The font file's bytes, which must outlive the face; `pixelSize` is the
  // em size in pixels (as a style sheet's font size).
  FontFace(std::span<const std::uint8_t> ttf, int pixelSize);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Whether the bytes are a font this rasteriser can read.
  bool Valid() const { return font_ != nullptr; }
  // The text's advance width, rounded up to whole pixels.
  int Width(std::string_view utf8) const;
  // The line's height: ascent and descent, rounded up.
  int Height() const { return ascent_ + descent_; }
  // Draws the text with its box's top-left corner at (left, top).
  void Draw(std::string_view utf8, int left, int top, const CoverageSink& sink) const;

 private:
  struct Font;
  std::unique_ptr<Font> font_;
  float scale_ = 0.0F;
  int ascent_ = 0;
  int descent_ = 0;
};

}  // namespace vellamir::exporting
