// The experiment as JSON: every option that shapes an experiment's results,
// and its seed. Written into a shard's record, and read back by a merge,
// which derives from it what the record's other fields claim (steps,
// settings, runs per setting, the kind of rows) and the key columns every
// row must have.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "batch_options.h"

namespace vellamir::batch {

struct ExperimentIdentity {
  BatchOptions options;  // the options that shape the results; no outputs
  std::uint64_t seed = 0;
};

nlohmann::ordered_json ExperimentJson(const BatchOptions& options, std::uint64_t seed);

// The experiment a JSON value describes, or what is wrong with it: a value
// of another type, a missing member, a value out of range, or an experiment
// beyond the bounds of ExperimentTooLarge.
std::variant<ExperimentIdentity, std::string> ExperimentFromJson(const nlohmann::ordered_json& json);

}  // namespace vellamir::batch
