#include "experiment_run.h"

#include <cmath>
#include <string>
#include <thread>

#include "checked_output.h"
#include "csv_number.h"
#include "ordered_runner.h"
#include "progress_display.h"

namespace vellamir::batch {

namespace {

struct CollectingReport final : StepReport {
  void StepCompleted(std::int32_t, const StepCounts& c) override { counts.push_back(c); }
  void PlotStep(std::int32_t, const StepCounts&, const StepCounts&) override {}
  std::vector<StepCounts> counts;
};

// A field text as a CSV field, quoted only when it needs to be.
std::string CsvText(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string SettingColumns(const Setting& s) {
  return CsvText(s.probab) + ',' + CsvText(s.statProb) + ',' + CsvText(s.death) + ',' + (s.randomCells ? "on" : "off") +
         ',' + (s.aging ? "on" : "off");
}

constexpr const char* kSettingHeader = "probab,statprob,death,random_cells,aging";

void WriteRunRows(std::ostream& out, const std::string& prefix, const std::vector<StepCounts>& counts) {
  std::string rows;
  for (std::size_t step = 0; step < counts.size(); ++step) {
    const StepCounts& c = counts[step];
    rows += prefix;
    rows += std::to_string(step + 1) + ',' + std::to_string(c.total) + ',' + std::to_string(c.state2) + ',' +
            std::to_string(c.state1) + '\n';
  }
  out << rows;
}

// Mean and sample standard deviation (empty with a single run), in a fixed
// order of summation so that the figures do not depend on the threads.
std::string MeanAndDeviation(const std::vector<std::vector<StepCounts>>& runs, std::size_t step,
                             std::int32_t StepCounts::*count) {
  const auto n = static_cast<double>(runs.size());
  double sum = 0.0;
  for (const auto& run : runs) sum += run[step].*count;
  const double mean = sum / n;
  if (runs.size() < 2) return RoundTrip(mean) + ',';
  double squares = 0.0;
  for (const auto& run : runs) {
    const double deviation = run[step].*count - mean;
    squares += deviation * deviation;
  }
  return RoundTrip(mean) + ',' + RoundTrip(std::sqrt(squares / (n - 1.0)));
}

void WriteSummaryRows(std::ostream& out, const Setting& setting, const std::vector<std::vector<StepCounts>>& runs) {
  std::string rows;
  const std::string prefix = SettingColumns(setting) + ',';
  const std::size_t steps = runs.empty() ? 0 : runs.front().size();
  for (std::size_t step = 0; step < steps; ++step) {
    rows += prefix + std::to_string(step + 1) + ',' + std::to_string(runs.size()) + ',' +
            MeanAndDeviation(runs, step, &StepCounts::total) + ',' + MeanAndDeviation(runs, step, &StepCounts::state2) +
            ',' + MeanAndDeviation(runs, step, &StepCounts::state1) + '\n';
  }
  out << rows;
}

}  // namespace

std::vector<StepCounts> RunCounts(const Setting& setting, std::uint64_t seed, std::uint64_t steps,
                                  LatticeSize lattice) {
  const FixedInputs inputs = setting.Inputs();
  CollectingReport report;
  report.counts.reserve(static_cast<std::size_t>(steps));
  SplitMixSeedSource seeds(seed);
  GrowthModel model(lattice, inputs, report, seeds);
  model.SetPainting(false);
  model.CreateCells();
  for (std::uint64_t step = 0; step < steps; ++step) model.RunTimeStep();
  return std::move(report.counts);
}

void RunExperiment(const BatchOptions& options, const ExperimentPlan& plan, std::ostream& out, std::ostream& err,
                   bool showProgress) {
  if (options.summary) {
    out << kSettingHeader << ",step,runs,mean_total,sd_total,mean_state2,sd_state2,mean_state1,sd_state1\n";
  } else {
    out << kSettingHeader << ",run,seed,step,total,state2,state1\n";
  }

  const unsigned threads = options.jobs != 0 ? options.jobs : std::max(1U, std::thread::hardware_concurrency());
  ProgressDisplay progress(err, plan.runs.size(), showProgress);
  std::vector<std::vector<StepCounts>> settingRuns;  // the runs of the setting being summarised

  RunInOrder<std::vector<StepCounts>>(
      plan.runs.size(), threads,
      [&](std::size_t job) {
        const PlannedRun& run = plan.runs[job];
        return RunCounts(plan.settings[run.setting], run.seed, options.steps, options.lattice);
      },
      [&](std::size_t job, std::vector<StepCounts>&& counts) {
        const PlannedRun& run = plan.runs[job];
        const Setting& setting = plan.settings[run.setting];
        if (options.summary) {
          settingRuns.push_back(std::move(counts));
          if (run.run + 1 == plan.runsPerSetting) {
            WriteSummaryRows(out, setting, settingRuns);
            settingRuns.clear();
          }
        } else {
          WriteRunRows(out,
                       SettingColumns(setting) + ',' + std::to_string(run.run) + ',' + std::to_string(run.seed) + ',',
                       counts);
        }
        ThrowIfFailed(out);  // a full disk stops the experiment here
        progress.RunDone();
      });
  out.flush();
}

}  // namespace vellamir::batch
