// The JSON sidecar of a result file: program version, date, the command
// line, the plan (its settings and every run's seed, by their rules, and the
// settings by name while they are few), and a command line that repeats the
// results exactly. Small for any plan, however many runs it has.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "batch/experiment_names.h"

namespace vellamir::batch {

// The metadata as JSON text, valid whatever bytes the arguments hold.
// `args` are the arguments after the program name.
std::string RunMetadataText(const std::vector<std::string>& args, const BatchOptions& options, std::uint64_t seed,
                            const ExperimentPlan& plan);

// Writes the metadata to a stream; throws OutputFailed when it fails.
void WriteRunMetadata(std::ostream& out, const std::vector<std::string>& args, const BatchOptions& options,
                      std::uint64_t seed, const ExperimentPlan& plan);

// Writes the metadata through a platform::PendingFile. Returns an empty string on
// success, else what went wrong.
std::string WriteRunMetadata(const std::string& path, const std::vector<std::string>& args, const BatchOptions& options,
                             std::uint64_t seed, const ExperimentPlan& plan);

// The arguments with --seed set to `seed` and without --meta: running them
// again gives the same results.
std::vector<std::string> RerunArguments(const std::vector<std::string>& args, std::uint64_t seed);

}  // namespace vellamir::batch
