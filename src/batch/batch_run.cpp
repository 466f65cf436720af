#include "batch/batch_run.h"

#include <chrono>
#include <exception>
#include <new>

#include "batch/batch_outputs.h"
#include "batch/checked_output.h"
#include "batch/csv_report.h"
#include "batch/experiment_run.h"
#include "batch/merge.h"
#include "batch/option_checks.h"
#include "batch/resource_limits.h"
#include "batch/shard_record.h"
#include "core/model/headless_run.h"
#include "experiment/batch_options.h"
#include "experiment/experiment_plan.h"
#include "platform/exit_status.h"
#include "platform/system.h"
#include "version.h"

namespace vellamir::batch {

namespace {

std::uint64_t SeedFromClock() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// A run without variations: the plan's one setting, with the seed as given.
int RunSingle(const OutputSources& sources, OutputFiles& files, std::ostream& out, std::ostream& err) {
  const experiment::BatchOptions& options = sources.options;
  const experiment::Setting& setting = sources.plan.SettingAt(0);
  const std::uint64_t seed = sources.seed;
  CsvReport report(out, options.measures);
  // The picture is only needed for a snapshot, and then only after the last
  // step: it is written from the sites' greys, without a raster.
  HeadlessRun run(options.lattice, setting, seed, report);
  GrowthModel& model = run.model;
  report.Measure(model);
  report.WriteHeader();
  model.CreateCells();
  for (std::uint64_t step = 0; step < options.steps; ++step) {
    model.RunTimeStep();
    ThrowIfFailed(out);  // stop early when the rows no longer arrive
  }

  OutputSources after = sources;
  after.model = &model;
  if (const std::string problem = WriteOutputsAt(OutputTime::kAfterSteps, after, files); !problem.empty()) {
    err << "vellamir-batch: " << problem << '\n';
    return kExitFailed;
  }
  return kExitSuccess;
}

// The results go to --output FILE, a pending file like every output, so
// that a task killed half-way leaves nothing under FILE. A shard digests
// its bytes as it writes them and writes its record into the record's
// pending file, which the commit puts in place after the CSV.
int RunIntoFile(const OutputSources& sources, OutputFiles& files, std::ostream& err, bool showProgress,
                experiment::PlotSamples* plot) {
  const experiment::BatchOptions& options = sources.options;
  const std::string& path = *options.output;
  platform::PendingFile& file = *files.File("--output");
  const auto fail = [&](const std::string& problem) {
    err << "vellamir-batch: " << CannotWrite("output", path, problem) << '\n';
    return kExitFailed;
  };
  ShardRecord record = RecordFor(options, sources.seed);
  DigestingBuffer digesting(*file.Stream().rdbuf(), ShardIdentity(record));
  std::ostream digested(&digesting);
  try {
    if (!options.ExperimentMode()) {
      if (const int status = RunSingle(sources, files, file.Stream(), err); status != kExitSuccess) return status;
    } else {
      RunExperiment(options, sources.plan, options.shard ? digested : file.Stream(), err, showProgress, plot);
    }
  } catch (const OutputFailed&) {
    return fail(file.Close());
  }
  if (const std::string problem = file.Close(); !problem.empty()) return fail(problem);
  if (options.shard) {
    record.digest = digesting.Digest();
    files.File("the shard record of --output")->Stream() << ShardRecordText(record);
  }
  return kExitSuccess;
}

int Run(const std::vector<std::string>& args, const experiment::BatchOptions& options, std::ostream& out,
        std::ostream& err, bool showProgress) {
  if (const std::optional<OptionProblem> problem = Validate(options)) {
    err << problem->line << '\n';
    return problem->status;
  }

  std::uint64_t seed = 0;
  if (options.seed) {
    seed = *options.seed;
  } else {
    seed = SeedFromClock();
    err << "seed: " << seed << '\n';
  }

  const experiment::ExperimentPlan plan(options, seed);
  // Said before anything is written, rather than running out part-way.
  const unsigned workers = WorkerCount(options, plan, platform::AvailableProcessors());
  if (const std::optional<std::string> shortfall = MemoryShortfall(options, workers, platform::UsableMemory())) {
    err << "vellamir-batch: " << *shortfall << '\n';
    return kExitFailed;
  }
  OutputFiles files(options);
  if (files.OpenProblem()) {
    err << "vellamir-batch: " << *files.OpenProblem() << '\n';
    return kExitFailed;
  }
  OutputSources sources{.args = args, .options = options, .seed = seed, .plan = plan};
  const auto failed = [&](const std::string& problem) {
    err << "vellamir-batch: " << problem << '\n';
    return kExitFailed;
  };
  if (const std::string problem = WriteOutputsAt(OutputTime::kBeforeRuns, sources, files); !problem.empty()) {
    return failed(problem);
  }
  std::optional<experiment::PlotSamples> plot;
  if (options.ExperimentMode() && (options.plot || options.heatmap)) plot.emplace(options);
  experiment::PlotSamples* samples = plot ? &*plot : nullptr;
  int status = kExitSuccess;
  if (options.output) {
    status = RunIntoFile(sources, files, err, showProgress, samples);
  } else if (!options.ExperimentMode()) {
    status = RunSingle(sources, files, out, err);
  } else {
    RunExperiment(options, plan, out, err, showProgress, samples);
  }
  if (status != kExitSuccess) return status;
  // The plot and heat map come after the results, from what the summary
  // kept of them.
  sources.plot = samples;
  if (const std::string problem = WriteOutputsAt(OutputTime::kAfterResults, sources, files); !problem.empty()) {
    return failed(problem);
  }
  // Standard output before the files: a run whose rows did not all arrive
  // replaces none of them.
  if (!options.output) ThrowIfFailed(out);
  if (const std::string problem = files.Commit(); !problem.empty()) return failed(problem);
  return kExitSuccess;
}

// Success only when standard output has taken every byte.
int CheckStandardOutput(int status, std::ostream& out, std::ostream& err) {
  if (const std::string problem = OutputFailure(out); !problem.empty()) {
    if (ReaderGone(out)) return kExitReaderGone;
    err << StandardOutputFailure(problem) << '\n';
    return kExitFailed;
  }
  return status;
}

}  // namespace

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool showProgress) {
  if (!args.empty() && args.front() == "merge") {
    int status = kExitSuccess;
    try {
      status = RunMerge({args.begin() + 1, args.end()}, out, err);
    } catch (const std::bad_alloc&) {
      // Memory ran out part-way: said in a sentence, and the output's
      // temporary is gone with the unwinding.
      err << "vellamir-batch merge: out of memory\n";
      return kExitFailed;
    }
    return status == kExitUsage ? status : CheckStandardOutput(status, out, err);
  }
  const experiment::ParseResult parsed = experiment::ParseBatchOptions(args);
  if (std::holds_alternative<experiment::VersionRequested>(parsed)) {
    out << "vellamir-batch " VELLAMIR_VERSION "\n";
    return CheckStandardOutput(kExitSuccess, out, err);
  }
  if (std::holds_alternative<experiment::HelpRequested>(parsed)) {
    out << experiment::BatchUsage();
    return CheckStandardOutput(kExitSuccess, out, err);
  }
  if (const auto* usage = std::get_if<experiment::UsageError>(&parsed)) {
    err << "vellamir-batch: " << usage->message << " (see --help)\n";
    return kExitUsage;
  }
  int status = kExitSuccess;
  try {
    status = Run(args, std::get<experiment::BatchOptions>(parsed), out, err, showProgress);
  } catch (const OutputFailed&) {
    status = kExitFailed;  // reported below, with the system's reason
  } catch (...) {
    // Memory or threads ran out part-way: said in a sentence, and every
    // temporary file is gone with the unwinding.
    const std::optional<std::string> reason = ResourceFailure(std::current_exception());
    if (!reason) throw;
    err << "vellamir-batch: " << *reason << '\n';
    return kExitFailed;
  }
  if (status == kExitUsage) return status;
  return CheckStandardOutput(status, out, err);
}

std::string StandardOutputFailure(const std::string& reason) {
  return "vellamir-batch: cannot write standard output: " + reason;
}

}  // namespace vellamir::batch
