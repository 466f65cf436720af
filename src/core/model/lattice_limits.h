// What every front end needs to know of the model's limits without the
// model itself: the length of a run, the sides it accepts, the slack its
// rows keep for whole-vector reads, and the bytes its sites take. The
// experiment, session and batch libraries include this, not the kernel, so
// a change in the kernel does not recompile them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/model/geometry.h"

namespace vellamir {

// The step that brings TimeStep to this value ends a run; only steps before
// it are plotted.
inline constexpr std::int32_t kRunLength = 300;

// The limit on sites per side that the front ends accept.
inline constexpr std::int32_t kMaxSide = 4096;

// Whether the front ends accept a lattice side of this many sites.
constexpr bool AcceptsSide(std::uint64_t sites) { return sites >= 1 && sites <= static_cast<std::uint64_t>(kMaxSide); }

// Bytes after the codes and after each row buffer that passes reading whole
// vectors may read past a row's end.
inline constexpr std::size_t kRowSlack = 32;

// The bytes a model of `size` sites keeps for them while it runs without
// painting and without neighbour counts (as the batch runner runs it): what
// a front end checks against the memory it may use.
std::uint64_t SiteBytes(LatticeSize size);

}  // namespace vellamir
