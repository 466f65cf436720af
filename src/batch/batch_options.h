// The command line of vellamir-batch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/growth_model.h"

namespace vellamir::batch {

struct BatchOptions {
  std::uint64_t steps = 300;
  std::optional<std::uint64_t> seed;  // none: take one from the clock
  std::string probab = "100";
  std::string statProb = "60";
  std::string death = "30";
  bool randomCells = false;
  bool aging = false;
  LatticeSize lattice{101, 101};
  std::optional<std::string> snapshot;
};

struct HelpRequested {};

struct UsageError {
  std::string message;
};

using ParseResult = std::variant<BatchOptions, HelpRequested, UsageError>;

// Parses the arguments after the program name. Options take their value as
// the next argument or after "=".
ParseResult ParseBatchOptions(const std::vector<std::string>& args);

std::string BatchUsage();

}  // namespace vellamir::batch
