#include "experiment/experiment_csv.h"

#include "core/model/model_settings.h"
#include "experiment/measure_columns.h"
#include "numeric/uint128.h"

namespace vellamir::experiment {

namespace {

std::string SettingHeader() {
  std::string header;
  for (const SettingField& field : SettingFields()) header += std::string(field.column) + ',';
  return header;
}

std::string SettingColumns(const Setting& setting) {
  std::string columns;
  for (const SettingField& field : SettingFields()) columns += field.ValueIn(setting) + ',';
  return columns;
}

}  // namespace

std::string RunsHeader(const MeasureSet& measures) {
  return SettingHeader() + "run,seed,step,total,state2,state1" + MeasureHeader(measures) + '\n';
}

std::string SummaryHeader() {
  return SettingHeader() + "step,runs,mean_total,sd_total,mean_state2,sd_state2,mean_state1,sd_state1\n";
}

std::string PartialSumsHeader() {
  return SettingHeader() + "step,runs,sum_total,sumsq_total,sum_state2,sumsq_state2,sum_state1,sumsq_state1\n";
}

std::string RunPrefix(const Setting& setting, const PlannedRun& run) {
  return SettingColumns(setting) + std::to_string(run.run) + ',' + std::to_string(run.seed) + ',';
}

std::string SettingAndStep(const Setting& setting, std::uint64_t step) {
  return SettingColumns(setting) + std::to_string(step);
}

bool AreRunCounts(std::string_view text, std::uint64_t sites) {
  std::uint64_t counts[3] = {};
  for (std::uint64_t& count : counts) {
    const std::size_t comma = text.find(',');
    const std::string_view digits = text.substr(0, comma);
    const std::optional<UInt128> value = FromDecimal(digits);
    if (!value || value->high != 0 || std::to_string(value->low) != digits) return false;  // plain decimals only
    count = value->low;
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    if ((comma == std::string_view::npos) != (&count == &counts[2])) return false;
  }
  return counts[0] <= sites && counts[0] == counts[1] + counts[2] && counts[1] <= counts[0];
}

std::string SummaryRow(const std::string& settingAndStep, const CountSums& sums) {
  return settingAndStep + ',' + sums.SummaryColumns() + '\n';
}

std::string PartialSumsRow(const std::string& settingAndStep, const CountSums& sums) {
  return settingAndStep + ',' + sums.PartialColumns() + '\n';
}

std::variant<CountSums, RowProblem> ReadPartialSumsRow(std::string_view line, const std::string& settingAndStep) {
  if (!line.starts_with(settingAndStep) || line.substr(settingAndStep.size(), 1) != ",") return RowProblem::kOtherKey;
  const std::optional<CountSums> sums = CountSums::FromPartialColumns(line.substr(settingAndStep.size() + 1));
  if (!sums) return RowProblem::kNotPartialSums;
  return *sums;
}

}  // namespace vellamir::experiment
