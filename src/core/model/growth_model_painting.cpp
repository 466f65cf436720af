// The model's picture: each site's grey level, and the raster painted from
// the greys, with a cache of what it shows so that a site whose grey stayed
// is not painted again. Apart from the passes, which never paint.
#include "core/model/growth_model.h"
#include "core/runtime/wrapping.h"

namespace vellamir {

void GrowthModel::SetPainting(bool on) {
  const bool wasOn = painting_;
  painting_ = on;
  if (on && !wasOn && !codes_.empty()) PaintAll();
}

std::int32_t GrowthModel::GreyOf(std::size_t i) const {
  if (greysFromSetup_) return i == Index(centreX_, centreY_) ? 255 : 0;
  return WrapMul(WrapSub(127, WrapMul(2, AgeOf(i))), StateOf(codes_[i]));
}

void GrowthModel::RowGreys(std::int32_t y, std::span<std::uint8_t> greys) const {
  const std::size_t first = Index(0, y);
  for (std::size_t x = 0; x < At(cols_); ++x) greys[x] = static_cast<std::uint8_t>(GreyOf(first + x) & 0xFF);
}

void GrowthModel::Paint(std::size_t i) {
  const std::int32_t grey = GreyOf(i);
  if (!painting_ || paintedGrey_[i] == static_cast<std::int16_t>(grey & 0xFF)) return;
  const auto x = static_cast<std::int32_t>(i % At(cols_));
  const auto y = static_cast<std::int32_t>(i / At(cols_));
  TCell cell(PixelCentre(x), PixelCentre(y), 2);
  cell.GrayLevel = grey;
  cell.Draw(canvas_);
  paintedGrey_[i] = static_cast<std::int16_t>(grey & 0xFF);
}

void GrowthModel::PaintAll() {
  paintedGrey_.assign(codes_.size(), -1);
  for (std::size_t i = 0; i < codes_.size(); ++i) Paint(i);
}

void GrowthModel::PaintSites() {
  if (!painting_) return;
  for (std::size_t i = 0; i < codes_.size(); ++i) Paint(i);
}

}  // namespace vellamir
