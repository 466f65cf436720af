/*
 * Turns each site's age and state into a grey and draws it as a cell on the raster. Drawing goes
 * through Paint, which skips a site when the grey's low byte equals the cached one. Filling the
 * cache with -1 forces the next paint of each site, since stored greys are 0 to 255.
 */
#include "core/model/site_painter.h"

#include "core/model/cell.h"
#include "core/model/site_codes.h"
#include "core/runtime/wrapping.h"

namespace vellamir {

SitePainter::SitePainter(int rasterWidth, int rasterHeight, std::size_t centre)
    : canvas_(rasterWidth, rasterHeight), centre_(centre) {}

void SitePainter::SetOn(bool on, const SiteStore& store) {
  const bool wasOn = on_;
  on_ = on;
  if (on && !wasOn && !store.codes.empty()) PaintAll(store);
}

void SitePainter::Reset(std::size_t sites) { painted_.assign(on_ ? sites : 0, -1); }

std::int32_t SitePainter::GreyOf(const SiteStore& store, std::size_t i) const {
  if (greysFromSetup_) return i == centre_ ? 255 : 0;
  // Age 10 in state 2 gives (127 - 20) x 2 = 214; age 100 in state 1 gives -73, whose low byte is
  // 183.
  return WrapMul(WrapSub(127, WrapMul(2, store.AgeOf(i))), StateOf(store.codes[i]));
}

void SitePainter::RowGreys(const SiteStore& store, std::int32_t y, std::span<std::uint8_t> greys) const {
  const std::size_t first = store.Index(0, y);
  for (std::size_t x = 0; x < store.Cols(); ++x) {
    greys[x] = static_cast<std::uint8_t>(GreyOf(store, first + x) & 0xFF);
  }
}

void SitePainter::Paint(const SiteStore& store, std::size_t i) {
  const std::int32_t grey = GreyOf(store, i);
  // Painting must be tested before the cache is read, because a reset while painting is off leaves
  // the cache empty.
  if (!on_ || painted_[i] == static_cast<std::int16_t>(grey & 0xFF)) return;
  const auto x = static_cast<std::int32_t>(i % store.Cols());
  const auto y = static_cast<std::int32_t>(i / store.Cols());
  TCell cell(PixelCentre(x), PixelCentre(y), 2);
  cell.GrayLevel = grey;
  cell.Draw(canvas_);
  painted_[i] = static_cast<std::int16_t>(grey & 0xFF);
}

void SitePainter::PaintAll(const SiteStore& store) {
  painted_.assign(store.codes.size(), -1);
  for (std::size_t i = 0; i < store.codes.size(); ++i) Paint(store, i);
}

void SitePainter::PaintSites(const SiteStore& store) {
  if (!on_) return;
  for (std::size_t i = 0; i < store.codes.size(); ++i) Paint(store, i);
}

}  // namespace vellamir
