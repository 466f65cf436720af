// The command line of vellamir-batch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/measures/measure_table.h"
#include "core/model/lattice_limits.h"
#include "core/model/model_settings.h"

namespace vellamir::experiment {

// A setting an experiment varies, with the values it takes: field texts,
// or "on" / "off" for the two boxes.
struct Variation {
  const SettingField* field = nullptr;
  std::vector<std::string> values;
};

struct Shard {
  std::uint64_t index = 0;
  std::uint64_t count = 1;
};

struct BatchOptions {
  std::uint64_t steps = kRunLength;
  std::optional<std::uint64_t> seed;  // none: take one from the clock
  ModelSettings settings;             // of the run, or the base of the variations
  LatticeSize lattice{101, 101};
  std::optional<std::string> snapshot;
  int snapshotScale = kPixelsPerSite;  // as the window shows the lattice
  MeasureSet measures;                 // written after the counts of every step

  // Experiments: repetitions, variations, parallel runs, summaries.
  std::optional<std::uint64_t> runs;
  std::vector<Variation> vary;
  unsigned jobs = 0;  // 0: one per processor
  bool summary = false;
  std::optional<std::string> meta;
  std::optional<std::string> plot;         // the summary's plot as a PNG
  std::optional<std::size_t> plotMeasure;  // the measure (its row in the table) the plot shows instead of the counts
  std::optional<std::string> heatmap;      // a two-input summary's heat map as a PNG
  std::string heatmapMeasure = "total";    // a count's column or a measure's name
  std::optional<Shard> shard;
  // Where the CSV goes instead of standard output: written under a temporary
  // name and renamed when complete; a shard also writes its record beside it.
  std::optional<std::string> output;

  bool ExperimentMode() const { return runs.has_value() || !vary.empty() || summary; }
  std::uint64_t Runs() const { return runs.value_or(1); }
};

struct HelpRequested {};
struct VersionRequested {};

struct UsageError {
  std::string message;
};

using ParseResult = std::variant<BatchOptions, HelpRequested, VersionRequested, UsageError>;

// Parses the arguments after the program name, option by option (Validate
// in option_checks.h checks them as a whole). Options take their value as
// the next argument or after "=".
ParseResult ParseBatchOptions(const std::vector<std::string>& args);

std::string BatchUsage();

}  // namespace vellamir::experiment
