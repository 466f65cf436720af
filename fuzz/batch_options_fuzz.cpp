// Fuzzing of vellamir-batch's command line: the input, split at NUL bytes,
// is the argument list, so arguments hold any bytes (not UTF-8, control
// characters). Parsing must never abort, and for every accepted command line
// the metadata must be valid JSON that reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "experiment/batch_options.h"
#include "experiment/experiment_plan.h"
#include "experiment/run_metadata.h"

namespace {

std::vector<std::string> Arguments(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace experiment = vellamir::experiment;
  const std::vector<std::string> args = Arguments(data, size);
  const experiment::ParseResult parsed = experiment::ParseBatchOptions(args);
  const auto* options = std::get_if<experiment::BatchOptions>(&parsed);
  if (options == nullptr) return 0;
  experiment::FieldTextsToCheck(*options);

  experiment::ExperimentTooLarge(*options);
  // Describe only experiments of a modest size: the metadata lists every run.
  std::uint64_t settings = 1;
  for (const experiment::Variation& variation : options->vary) settings *= variation.values.size() + 1;
  if (options->Runs() > 64 || settings > 64) return 0;
  const experiment::ExperimentPlan plan(*options, options->seed.value_or(1));
  const std::string text =
      vellamir::experiment::RunMetadataText(args, *options, options->seed.value_or(1), plan, "2026-01-01T00:00:00Z");
  const auto meta = nlohmann::json::parse(text, nullptr, false);
  if (meta.is_discarded() || meta["command_line"].size() != args.size() + 1) std::abort();
  return 0;
}
