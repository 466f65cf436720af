// How many workers an experiment starts, whether their lattices fit in the
// memory this process may use, and what to say when the system runs out of
// memory or threads part-way.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "experiment/batch_options.h"
#include "experiment/experiment_plan.h"

namespace vellamir::batch {

// The worker threads of an experiment: --jobs, or every processor this
// process may use, but never more than there are runs (at least 1).
unsigned WorkerCount(const experiment::BatchOptions& options, const experiment::ExperimentPlan& plan,
                     unsigned processors);

// The bytes the workers need at most: each a model and one run's counts,
// and the finished runs waiting in the runner's ring.
std::uint64_t MemoryNeeded(const experiment::BatchOptions& options, unsigned workers);

// Why the plan cannot fit in `usable` bytes (0: unknown, anything fits),
// with how many workers would; nothing when it fits.
std::optional<std::string> MemoryShortfall(const experiment::BatchOptions& options, unsigned workers,
                                           std::uint64_t usable);

// The sentence for a run stopped by the system's limits (memory, threads),
// with what to try instead; nothing for any other failure.
std::optional<std::string> ResourceFailure(const std::exception_ptr& failure);

}  // namespace vellamir::batch
