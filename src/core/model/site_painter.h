// The model's picture: each site's grey level, and the raster painted from
// the greys, with a cache of what it shows so that a site whose grey stayed
// is not painted again. Apart from the passes, which never paint.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/model/raster_canvas.h"
#include "core/model/site_store.h"

namespace vellamir {

class SitePainter {
 public:
  // A raster of rasterWidth x rasterHeight pixels, kPixelsPerSite a site
  // and clipped at its edge; `centre` is the centre seed's site.
  SitePainter(int rasterWidth, int rasterHeight, std::size_t centre);

  const RasterCanvas& Canvas() const { return canvas_; }
  bool On() const { return on_; }
  // Turning painting on repaints every site of the store (when it has
  // any), which gives the very picture the skipped paints would have.
  void SetOn(bool on, const SiteStore& store);
  // Forgets what the raster shows, for a store of this many sites.
  void Reset(std::size_t sites);
  // Whether the greys are the set-up's (until the first step) or the
  // steps'.
  void SetGreysFromSetup(bool fromSetup) { greysFromSetup_ = fromSetup; }

  // The grey level a site shows: 255 x state as the set-up paints (0, and
  // 255 for the centre seed) until the first step repaints every site with
  // (127 - 2 x Age) x State.
  std::int32_t GreyOf(const SiteStore& store, std::size_t i) const;
  // The grey levels the sites of row y show, one a site, as painting would
  // paint them.
  void RowGreys(const SiteStore& store, std::int32_t y, std::span<std::uint8_t> greys) const;

  // Paints a site unless the raster already shows its grey (or painting is
  // off): squares never overlap and nothing else paints the raster, so the
  // picture is the same.
  void Paint(const SiteStore& store, std::size_t i);
  // Paints every site whose grey changed, while painting.
  void PaintSites(const SiteStore& store);

 private:
  void PaintAll(const SiteStore& store);

  RasterCanvas canvas_;
  std::vector<std::int16_t> painted_;  // what the raster shows, while painting; -1 when unknown
  std::size_t centre_;
  bool on_ = true;
  bool greysFromSetup_ = true;
};

}  // namespace vellamir
