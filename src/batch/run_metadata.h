// The JSON sidecar of a result file: program version, date, the command
// line, every setting and every seed, and a command line that repeats the
// results exactly.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/experiment_plan.h"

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
