/*
 * Turns the form's texts into an argument list, has it parsed, then checks the plan and the number
 * of rows it would keep, stopping at the first refusal with its message. The request that comes
 * out holds both the arguments and the options parsed from them. The worker count, the command and
 * the plan's sentence are worked out from that request without going back to the texts, so
 * ReadExperiment comes first: it fills in the counts of settings and runs they use.
 */
#include "session/experiment_form.h"

#include <algorithm>

#include "experiment/experiment_plan.h"
#include "experiment/plan_checks.h"
#include "session/batch_command.h"

namespace vellamir::session {

namespace {

// One comma is enough, so "20," is a list too and is left to the parser to judge.
bool IsList(const std::string& text) { return text.find(',') != std::string::npos; }

// An input's words: a list is varied, a single value (or the form's) is the
// base setting, as the batch runner takes it (a field's text after "=", so
// that one beginning with "-" is never read as an option; a box bare when on).
void AddInput(std::vector<std::string>& args, const SettingField& field, const std::string& list,
              const ModelSettings& form) {
  if (IsList(list)) {
    args.push_back("--vary");
    args.push_back(std::string(field.name) + '=' + list);
    return;
  }
  // An input left empty takes the main form's value, so it is still written out in the arguments.
  const std::string value = list.empty() ? field.ValueIn(form) : list;
  if (!field.IsBox()) {
    args.push_back(std::string("--") + field.name + '=' + value);
  } else if (value == kBoxOn) {
    args.push_back(std::string("--") + field.name);
  } else if (value != kBoxOff) {
    args.push_back(std::string("--vary"));  // the batch runner's own refusal of the word
    args.push_back(std::string(field.name) + '=' + value);
  }
}

std::optional<std::string> KeptRowsProblem(const ExperimentRequest& request, const experiment::ExperimentPlan& plan) {
  const std::uint64_t steps = request.options.steps;
  // Divides instead of multiplying, so that huge counts cannot overflow. With 300 steps the bound
  // is 1000000 / 300 = 3333: 3333 settings make 999900 rows and pass, 3334 make 1000200 and do
  // not. Zero steps would divide by zero and are never over.
  const auto over = [&](std::uint64_t units) { return steps != 0 && units > kMaxKeptRows / steps; };
  if (over(plan.SettingCount())) {
    return "the summary would have more than " + std::to_string(kMaxKeptRows) +
           " rows, more than the window keeps; vellamir-batch writes any number";
  }
  if (request.perRunRows && over(plan.RunCount())) {
    return "the per-run rows would be more than " + std::to_string(kMaxKeptRows) +
           ", more than the window keeps; vellamir-batch writes any number";
  }
  return std::nullopt;
}

}  // namespace

std::variant<ExperimentRequest, std::string> ReadExperiment(const ExperimentTexts& texts, const ModelSettings& form) {
  ExperimentRequest request;
  request.perRunRows = texts.perRunRows;
  // The texts go in as typed; judging them is left to the parser.
  request.args = {"--seed", texts.firstSeed, "--runs", texts.runs, "--steps", texts.steps};
  const auto fields = SettingFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // An input beyond the end of the lists counts as empty.
    AddInput(request.args, fields[i], i < texts.lists.size() ? texts.lists[i] : std::string(), form);
  }
  request.args.push_back("--summary");
  // The workers are read by the batch runner's own --jobs rule, but stay out
  // of the arguments: the outputs do not depend on them.
  std::vector<std::string> parsedArgs = request.args;
  if (!texts.jobs.empty()) parsedArgs.insert(parsedArgs.end(), {"--jobs", texts.jobs});
  const experiment::ParseResult parsed = experiment::ParseBatchOptions(parsedArgs);
  if (const auto* usage = std::get_if<experiment::UsageError>(&parsed)) return usage->message;
  request.options = std::get<experiment::BatchOptions>(parsed);
  if (const std::optional<experiment::PlanProblem> problem = experiment::CheckPlan(request.options)) {
    return problem->text;
  }
  // Needs the parser to have set the seed, which the arguments above always name.
  const experiment::ExperimentPlan plan(request.options, *request.options.seed);
  if (std::optional<std::string> problem = KeptRowsProblem(request, plan)) return *problem;
  request.settings = plan.SettingCount();
  request.runs = plan.RunCount();
  return request;
}

unsigned WorkersFor(const ExperimentRequest& request, unsigned processors) {
  // Zero jobs means one worker per processor, and an unknown processor count of 0 is taken as 1.
  const std::uint64_t wanted = request.options.jobs != 0 ? request.options.jobs : std::max(1U, processors);
  // 8 workers wanted for 3 runs become 3, and a request of no runs still gets 1.
  return static_cast<unsigned>(std::max<std::uint64_t>(1, std::min(wanted, request.runs)));
}

std::vector<std::string> CommandArguments(const ExperimentRequest& request) {
  // Works on a copy, so the request's own arguments stay without the plot.
  std::vector<std::string> args = request.args;
  args.insert(args.end(), {"--plot", kExperimentPlotFile});
  return args;
}

std::string ExperimentCommand(const ExperimentRequest& request) {
  std::string command = "vellamir-batch";
  for (const std::string& arg : CommandArguments(request)) command += ' ' + ShellQuote(arg);
  return command;
}

std::string PlanText(const ExperimentRequest& request) {
  const std::uint64_t perSetting = request.options.Runs();
  const std::uint64_t steps = request.options.steps;
  // The product is formed only after a division has shown that it fits in 64 bits.
  return std::to_string(request.settings) + (request.settings == 1 ? " setting x " : " settings x ") +
         std::to_string(perSetting) + (perSetting == 1 ? " run = " : " runs = ") + std::to_string(request.runs) +
         (request.runs == 1 ? " run of " : " runs of ") + std::to_string(steps) + " steps (" +
         (steps != 0 && request.runs > UINT64_MAX / steps ? "over 2^64" : std::to_string(request.runs * steps)) +
         " steps)";
}

}  // namespace vellamir::session
