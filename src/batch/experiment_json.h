// The experiment as JSON, in one vocabulary: every option that shapes an
// experiment's results and its seed, a setting's fields (texts as typed,
// boxes as booleans) and the variations. Written into a shard's record and
// the metadata, and read back by a merge, which derives from it what the
// record's other fields claim (steps, settings, runs per setting, the kind
// of rows) and the key columns every row must have.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "batch/batch_options.h"

namespace vellamir::batch {

struct ExperimentIdentity {
  BatchOptions options;  // the options that shape the results; no outputs
  std::uint64_t seed = 0;
};

// {"probab": "60", ..., "random_cells": false, "aging": true}
nlohmann::ordered_json SettingJson(const ModelSettings& settings);
// [{"name": "probab", "values": ["40", "60"]}, ...]
nlohmann::ordered_json VaryJson(const std::vector<Variation>& vary);
nlohmann::ordered_json ExperimentJson(const BatchOptions& options, std::uint64_t seed);

// The experiment a JSON value describes, or what is wrong with it: a value
// of another type, a missing member, a value out of range, or an experiment
// beyond the bounds of ExperimentTooLarge.
std::variant<ExperimentIdentity, std::string> ExperimentFromJson(const nlohmann::ordered_json& json);

}  // namespace vellamir::batch
