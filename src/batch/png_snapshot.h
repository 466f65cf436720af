// Saves the lattice picture as the batch runner's snapshot.
#pragma once

#include <string>

#include "core/model/growth_model.h"

namespace vellamir::batch {

// Writes the lattice of `model` at `scale` pixels a site through a
// platform::PendingFile, row by row from the model. Returns an empty string
// on success, else what went wrong.
std::string WriteSnapshot(const GrowthModel& model, int scale, const std::string& path);

}  // namespace vellamir::batch
