/*
 * Text is decoded from UTF-8 one code point at a time, and stb_truetype supplies each glyph's
 * metrics, kerning and coverage. Measuring and drawing move a fractional pen by the same rule, so
 * a text laid out by its width is drawn at that width. A font that cannot be read leaves the face
 * without font data, and then measuring gives 0 and drawing does nothing.
 */
#include "export/font_face.h"

#include <cmath>
#include <vector>

#include "export/truetype.h"

namespace vellamir::exporting {

// Defined here so that the header needs no stb_truetype; the face reaches it only through a
// pointer.
struct FontFace::Font {
  stbtt_fontinfo info;
};

namespace {

// The next code point of `text` from `at`, which moves past it; a byte that
// does not begin a valid sequence reads as U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int more = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
  if (more < 0) return U'\uFFFD';
  // Keeps the lead byte's payload bits: five, four or three for one, two or three bytes to follow.
  // The bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9.
  char32_t code = lead & (0x3F >> more);
  for (; more > 0; --more) {
    // The byte that breaks a sequence is not consumed, so it is read again as the start of the
    // next code point.
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return U'\uFFFD';
    code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return code;
}

}  // namespace

FontFace::FontFace(std::span<const std::uint8_t> ttf, int pixelSize) {
  auto font = std::make_unique<Font>();
  // The emptiness test comes first because the calls after it read the bytes. Returning here
  // leaves font_ null, which is what Valid() reports.
  if (ttf.empty() || stbtt_GetNumberOfFonts(ttf.data()) < 1 || !stbtt_InitFont(&font->info, ttf.data(), 0)) return;
  font_ = std::move(font);
  scale_ = stbtt_ScaleForMappingEmToPixels(&font_->info, static_cast<float>(pixelSize));
  int ascent = 0;
  int descent = 0;
  int gap = 0;
  stbtt_GetFontVMetrics(&font_->info, &ascent, &descent, &gap);
  ascent_ = static_cast<int>(std::ceil(static_cast<float>(ascent) * scale_));
  // The font gives its descent as a negative number below the baseline; negated, it adds to the
  // height.
  descent_ = static_cast<int>(std::ceil(static_cast<float>(-descent) * scale_));
}

// Defaulted where Font is complete, as the unique_ptr needs in order to delete it.
FontFace::~FontFace() = default;

int FontFace::Width(std::string_view utf8) const {
  if (!font_) return 0;
  float pen = 0.0F;
  char32_t previous = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t code = NextCodePoint(utf8, at);
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&font_->info, static_cast<int>(code), &advance, &bearing);
    // Zero stands for no previous glyph: the first one has nothing to kern against.
    if (previous != 0) {
      pen += scale_ * static_cast<float>(stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(previous),
                                                                       static_cast<int>(code)));
    }
    pen += scale_ * static_cast<float>(advance);
    previous = code;
  }
  return static_cast<int>(std::ceil(pen));
}

void FontFace::Draw(std::string_view utf8, int left, int top, const CoverageSink& sink) const {
  if (!font_) return;
  const int baseline = top + ascent_;
  float pen = static_cast<float>(left);
  char32_t previous = 0;
  std::vector<unsigned char> glyph;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t code = NextCodePoint(utf8, at);
    const int codepoint = static_cast<int>(code);
    if (previous != 0) {
      pen += scale_ *
             static_cast<float>(stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(previous), codepoint));
    }
    // The glyph is drawn at the pen's whole pixel with the fraction as a
    // sub-pixel shift, so that spacing follows the font's advances.
    const float whole = std::floor(pen);
    const float shift = pen - whole;
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    // The box is relative to the pen on the baseline with y growing downwards, so y0 is negative
    // for what rises above it. A pen at 12.75 gives whole 12 and shift 0.75, and the box must be
    // asked for with the same shift as the bitmap.
    stbtt_GetCodepointBitmapBoxSubpixel(&font_->info, codepoint, scale_, scale_, shift, 0.0F, &x0, &y0, &x1, &y1);
    const int width = x1 - x0;
    const int height = y1 - y0;
    // A space has an empty box: nothing is drawn, but the pen still advances below.
    if (width > 0 && height > 0) {
      glyph.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
      stbtt_MakeCodepointBitmapSubpixel(&font_->info, glyph.data(), width, height, width, scale_, scale_, shift, 0.0F,
                                        codepoint);
      const int originX = static_cast<int>(whole) + x0;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const int coverage = glyph[static_cast<std::size_t>(y * width + x)];
          if (coverage > 0) sink(originX + x, baseline + y0 + y, coverage);
        }
      }
    }
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&font_->info, codepoint, &advance, &bearing);
    pen += scale_ * static_cast<float>(advance);
    previous = code;
  }
}

}  // namespace vellamir::exporting
