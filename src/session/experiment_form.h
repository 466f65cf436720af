// The experiment view's form, whatever draws it: the first seed, the runs
// per setting, the steps, and for each of the model's inputs either the
// main form's value or a list. The texts become the batch runner's
// arguments and are read by its own parser and checks, so the view and
// `vellamir-batch` hold the same rules, messages and plan.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/model/model_settings.h"
#include "experiment/batch_options.h"

namespace vellamir::session {

// What the window keeps in memory for its downloads, at most: rows of the
// summary (settings x steps) and, when asked for, of every run (runs x
// steps). The batch runner, which streams, has no such bound.
inline constexpr std::uint64_t kMaxKeptRows = 1'000'000;

// The file the copied command writes the plot to.
inline constexpr char kExperimentPlotFile[] = "vellamir-plot.png";

struct ExperimentTexts {
  std::string firstSeed = "1";
  std::string runs = "10";
  std::string steps = "300";
  // For each input in SettingFields' order: empty for the main form's
  // value, else a comma list of field texts, or of "on" and "off".
  std::vector<std::string> lists = std::vector<std::string>(SettingFields().size());
  bool perRunRows = false;
  // How many workers run the plan: empty for one per processor. The results
  // are the same for every number, so it is no part of the arguments.
  std::string jobs;
};

// The view's choices for a box's list, in the order they are offered.
inline constexpr const char* kBoxChoices[] = {"", kBoxOff, kBoxOn, "off,on"};

struct ExperimentRequest {
  std::vector<std::string> args;     // vellamir-batch's arguments, without --jobs
  experiment::BatchOptions options;  // its jobs are the texts' workers (0: one per processor)
  bool perRunRows = false;
  std::uint64_t settings = 0;
  std::uint64_t runs = 0;  // in all
};

// The number of workers to run `request` with on `processors` processors:
// the texts' number, or one per processor, and never more than there are runs.
unsigned WorkersFor(const ExperimentRequest& request, unsigned processors);

// The request, or the batch runner's message for the first text it refuses.
std::variant<ExperimentRequest, std::string> ReadExperiment(const ExperimentTexts& texts, const ModelSettings& form);

// The arguments of the command that writes the summary and the plot (the
// request's and "--plot vellamir-plot.png"), as the metadata names them.
std::vector<std::string> CommandArguments(const ExperimentRequest& request);
// That command, each word quoted for a POSIX shell where it needs to be.
std::string ExperimentCommand(const ExperimentRequest& request);
// "8 settings x 50 runs = 400 runs of 300 steps (120000 steps)".
std::string PlanText(const ExperimentRequest& request);

}  // namespace vellamir::session
