// The JSON sidecar of a result file: program version, date, the command
// line, the plan (its settings and every run's seed, by their rules, and the
// settings by name while they are few), and a command line that repeats the
// results exactly. Small for any plan, however many runs it has.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "experiment/batch_options.h"
#include "experiment/experiment_plan.h"

namespace vellamir::experiment {

// The metadata as JSON text, valid whatever bytes the arguments hold.
// `args` are the arguments after the program name; `date` is when the
// results were made (ISO 8601, UTC), as the caller's clock tells it.
std::string RunMetadataText(const std::vector<std::string>& args, const BatchOptions& options, std::uint64_t seed,
                            const ExperimentPlan& plan, const std::string& date);

// The arguments with --seed set to `seed` and without --meta: running them
// again gives the same results.
std::vector<std::string> RerunArguments(const std::vector<std::string>& args, std::uint64_t seed);

}  // namespace vellamir::experiment
