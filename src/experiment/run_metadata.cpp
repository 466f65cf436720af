#include "experiment/run_metadata.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "experiment/experiment_json.h"
#include "version.h"

namespace vellamir::experiment {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::uint64_t kMaxListedSettings = 1000;
constexpr char kSettingsOrder[] =
    "setting i (from 0) takes its values from the vary lists as the digits of i, the last list the fastest";
constexpr char kRunSeeds[] =
    "run r (from 0) of every setting has seed seed + r modulo 2^64; with a shard, the runs whose index "
    "(setting x runs + r) modulo the shard count is the shard's index";

bool IsOption(const std::string& arg, const std::string& name) { return arg == name || arg.rfind(name + "=", 0) == 0; }

}  // namespace

std::vector<std::string> RerunArguments(const std::vector<std::string>& args, std::uint64_t seed) {
  std::vector<std::string> rerun;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool seedOption = IsOption(args[i], "--seed");
    const bool metaOption = IsOption(args[i], "--meta");
    if (seedOption || metaOption) {
      if (args[i].find('=') == std::string::npos) ++i;  // its value follows
      continue;
    }
    rerun.push_back(args[i]);
  }
  rerun.push_back("--seed");
  rerun.push_back(std::to_string(seed));
  return rerun;
}

std::string RunMetadataText(const std::vector<std::string>& args, const BatchOptions& options, std::uint64_t seed,
                            const ExperimentPlan& plan, const std::string& date) {
  Json commandLine = Json::array({"vellamir-batch"});
  for (const std::string& arg : args) commandLine.push_back(arg);
  Json rerun = Json::array({"vellamir-batch"});
  for (const std::string& arg : RerunArguments(args, seed)) rerun.push_back(arg);

  Json meta = {
      {"program", "vellamir-batch"}, {"version", VELLAMIR_VERSION}, {"date", date},
      {"command_line", commandLine}, {"rerun_command_line", rerun}, {"experiment", options.ExperimentMode()},
  };
  // What shapes the results, in the vocabulary of the shard records: the
  // seed, steps, lattice, runs per setting, summary, base setting and
  // variations.
  const Json experiment = ExperimentJson(options, seed);
  for (const auto& [key, value] : experiment.items()) meta[key] = value;
  meta["shard"] = options.shard ? Json{{"index", options.shard->index}, {"count", options.shard->count}} : Json();
  meta["setting_count"] = plan.SettingCount();
  meta["run_count"] = plan.RunCount();
  meta["settings_order"] = kSettingsOrder;
  meta["run_seeds"] = kRunSeeds;
  // The settings by name while they are few; any plan's metadata stays a
  // few hundred kilobytes at most, since the rules above give every setting
  // and every run's seed.
  if (plan.SettingCount() <= kMaxListedSettings) {
    Json settings = Json::array();
    for (std::uint64_t index = 0; index < plan.SettingCount(); ++index) {
      settings.push_back(SettingJson(plan.SettingAt(index)));
    }
    meta["settings"] = std::move(settings);
  }
  // Arguments and file names are bytes, not always UTF-8: a byte sequence
  // that is not valid UTF-8 becomes U+FFFD, so that the file stays JSON.
  return meta.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace vellamir::experiment
