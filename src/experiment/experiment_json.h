// The experiment as JSON, in one vocabulary: every option that shapes an
// experiment's results and its seed, a setting's fields (texts as typed,
// boxes as booleans) and the variations. Written into a shard's record and
// the metadata, and read back by a merge, which derives from it what the
// record's other fields claim (steps, settings, runs per setting, the kind
// of rows) and the key columns every row must have.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "experiment/batch_options.h"

namespace vellamir::experiment {

struct ExperimentIdentity {
  BatchOptions options;  // the options that shape the results; no outputs
  std::uint64_t seed = 0;
};

// An integer member read exactly: a JSON integer within T's range, never a
// fraction, a float or a negative number for an unsigned T. Throws
// std::invalid_argument naming the member otherwise, and Json's own
// exceptions for a missing member.
template <typename T>
T ExactInteger(const nlohmann::ordered_json& json, const std::string& name) {
  const nlohmann::ordered_json& value = json.at(name);
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(number);
  } else if (value.is_number_integer() && std::numeric_limits<T>::is_signed) {
    const auto number = value.get<std::int64_t>();
    if (number >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
        number <= static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
      return static_cast<T>(number);
    }
  }
  throw std::invalid_argument("a member '" + name + "' that is not an integer in its range");
}

// {"probab": "60", ..., "random_cells": false, "aging": true}
nlohmann::ordered_json SettingJson(const ModelSettings& settings);
// [{"name": "probab", "values": ["40", "60"]}, ...]
nlohmann::ordered_json VaryJson(const std::vector<Variation>& vary);
nlohmann::ordered_json ExperimentJson(const BatchOptions& options, std::uint64_t seed);

// The experiment a JSON value describes, or what is wrong with it: a value
// of another type, a missing member, a value out of range, or an experiment
// beyond the bounds of ExperimentTooLarge.
std::variant<ExperimentIdentity, std::string> ExperimentFromJson(const nlohmann::ordered_json& json);

}  // namespace vellamir::experiment
