/*
 * Settles the number of workers, estimates their memory from the lattice and the steps, and words
 * the messages for plans that do not fit or runs that hit a system limit. The shortfall message
 * reuses the estimate with fewer workers to find advice that would work.
 */
#include "batch/resource_limits.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "core/model/lattice_limits.h"
#include "core/model/step_report.h"
#include "experiment/batch_options.h"
#include "experiment/experiment_plan.h"
#include "experiment/ordered_runner.h"

namespace vellamir::batch {

namespace {

// Rounds up, so that a need is not understated: 1 byte gives 1 MiB, 1048577 bytes give 2 MiB.
std::string Mebibytes(std::uint64_t bytes) { return std::to_string((bytes + (1U << 20) - 1) >> 20) + " MiB"; }

// Tests by division, because the product itself would already have wrapped; a zero `b` is kept
// away from the division.
std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b) {
  return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

}  // namespace

unsigned WorkerCount(const experiment::BatchOptions& options, const experiment::ExperimentPlan& plan,
                     unsigned processors) {
  const std::uint64_t wanted = options.jobs != 0 ? options.jobs : processors;
  // With 8 wanted and 3 runs this gives 3; the outer maximum still gives 1 when there are no runs.
  return static_cast<unsigned>(std::max<std::uint64_t>(1, std::min(wanted, plan.RunCount())));
}

std::uint64_t MemoryNeeded(const experiment::BatchOptions& options, unsigned workers) {
  const std::uint64_t model = SiteBytes(options.lattice);
  if (!options.ExperimentMode()) return model;  // a single run writes its rows as it goes
  const std::uint64_t counts = SaturatingProduct(options.steps, sizeof(StepCounts));
  // Each worker has its model and the counts of the run in progress. Waiting results are added
  // only for several workers, as a lone worker has none ahead of delivery.
  const std::uint64_t perWorker =
      model + SaturatingProduct(counts, 1 + (workers > 1 ? experiment::kResultsAheadPerWorker : 0));
  return SaturatingProduct(perWorker, workers);
}

std::optional<std::string> MemoryShortfall(const experiment::BatchOptions& options, unsigned workers,
                                           std::uint64_t usable) {
  const std::uint64_t needed = MemoryNeeded(options, workers);
  if (usable == 0 || needed <= usable) return std::nullopt;
  const std::string lattice =
      std::to_string(options.lattice.cols) + " x " + std::to_string(options.lattice.rows) + " sites";
  // Halving finds a number that fits, not always the largest: if 5 of 12 workers would fit, it
  // tries 12, 6 and then suggests 3.
  unsigned fitting = workers;
  while (fitting > 1 && MemoryNeeded(options, fitting) > usable) fitting = fitting / 2;
  const std::string what = workers == 1 ? "a run" : std::to_string(workers) + " workers";
  std::string text = "not enough memory: " + what + " on " + lattice + (workers == 1 ? " needs" : " need") + " about " +
                     Mebibytes(needed) + ", more than the " + Mebibytes(usable) + " this process may use; ";
  if (MemoryNeeded(options, fitting) <= usable) return text + "try --jobs " + std::to_string(fitting);
  // Reached when even one worker is too many. Steps count towards the estimate only in an
  // experiment, so only there would fewer of them help.
  return text + "try a smaller --lattice" + (options.ExperimentMode() ? " or fewer --steps" : "");
}

// `failure` must hold an exception, since rethrowing a null pointer is undefined. It is rethrown
// to sort it by type and goes no further than this function.
std::optional<std::string> ResourceFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return "out of memory; try fewer --jobs or a smaller --lattice";
  } catch (const std::system_error& error) {
    // Other system errors fall through to the empty result, leaving their wording to the caller.
    if (error.code() == std::errc::resource_unavailable_try_again || error.code() == std::errc::not_enough_memory) {
      return std::string("cannot start another worker thread (") + error.code().message() + "); try fewer --jobs";
    }
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace vellamir::batch
