/*
 * Builds the header lines and rows of an experiment's CSV outputs and checks such text when it is
 * read back. Headers and rows both begin with one column for each entry of SettingFields, so the
 * two stay aligned only while they walk that table alike. RunPrefix and SettingAndStep give the
 * front of a row, and SettingAndStep's text is also the key by which ReadPartialSumsRow recognises
 * a row. Nothing is kept between calls.
 */
#include "experiment/experiment_csv.h"

#include "core/model/model_settings.h"
#include "experiment/measure_columns.h"
#include "numeric/uint128.h"

namespace vellamir::experiment {

namespace {

std::string SettingHeader() {
  std::string header;
  // Each name brings its own comma, so a caller appends its fixed columns directly.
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

namespace {

// ",mean_births,sd_births" for the measures, with these two prefixes.
std::string MeasurePairColumns(const MeasureSet& measures, const char* first, const char* second) {
  std::string columns;
  // CountSums lays out its measures from the same Indices order, which puts each pair of names
  // above its pair of values.
  for (const std::size_t i : measures.Indices()) {
    const std::string name = Measures()[i].name;
    columns += std::string(",") + first + name + ',' + second + name;
  }
  return columns;
}

}  // namespace

std::string SummaryHeader(const MeasureSet& measures) {
  return SettingHeader() + "step,runs,mean_total,sd_total,mean_state2,sd_state2,mean_state1,sd_state1" +
         MeasurePairColumns(measures, "mean_", "sd_") + '\n';
}

std::string PartialSumsHeader(const MeasureSet& measures) {
  return SettingHeader() + "step,runs,sum_total,sumsq_total,sum_state2,sumsq_state2,sum_state1,sumsq_state1" +
         MeasurePairColumns(measures, "sum_", "sumsq_") + '\n';
}

std::string RunPrefix(const Setting& setting, const PlannedRun& run) {
  // Ends in a comma, ready for the step and the counts; SettingAndStep ends without one because
  // the row functions add it.
  return SettingColumns(setting) + std::to_string(run.run) + ',' + std::to_string(run.seed) + ',';
}

std::string SettingAndStep(const Setting& setting, std::uint64_t step) {
  return SettingColumns(setting) + std::to_string(step);
}

namespace {

// The next comma-separated field of `text`, taken off it; whether it was
// the last.
std::string_view NextField(std::string_view& text, bool& last) {
  const std::size_t comma = text.find(',');
  const std::string_view field = text.substr(0, comma);
  // A trailing comma leaves an empty text that still yields one more, empty field, so "5," is two
  // fields and only the second is the last.
  last = comma == std::string_view::npos;
  text.remove_prefix(last ? text.size() : comma + 1);
  return field;
}

std::optional<std::uint64_t> PlainDecimal(std::string_view digits) {
  const std::optional<UInt128> value = FromDecimal(digits);
  // Writing the value out again and comparing rejects other spellings such as "007"; a nonzero
  // high half means 2^64 or more.
  if (!value || value->high != 0 || std::to_string(value->low) != digits) return std::nullopt;
  return value->low;
}

// A quotient as this program writes it, a non-negative number in fixed or
// scientific notation ("0.25", "1e-05", "1.5e+21"); its whole part, which
// is what the bound is checked on (a scientific one's exponent taken in).
std::optional<std::uint64_t> QuotientWholePart(std::string_view text) {
  const auto digits = [&](std::size_t from) {
    std::size_t to = from;
    while (to < text.size() && text[to] >= '0' && text[to] <= '9') ++to;
    return to;
  };
  const std::size_t wholeEnd = digits(0);
  // Nineteen digits are at most 10^19 - 1, which is below 2^64, so stoull cannot throw.
  if (wholeEnd == 0 || wholeEnd > 19) return std::nullopt;
  std::size_t at = wholeEnd;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fractionEnd = digits(at + 1);
    if (fractionEnd == at + 1) return std::nullopt;
    at = fractionEnd;
  }
  std::uint64_t whole = std::stoull(std::string(text.substr(0, wholeEnd)));
  if (at == text.size()) return whole;
  if (text[at] != 'e' || at + 2 >= text.size() || (text[at + 1] != '+' && text[at + 1] != '-')) return std::nullopt;
  const std::size_t exponentEnd = digits(at + 2);
  // Three exponent digits at most keep stoi in range and the loop below short.
  if (exponentEnd != text.size() || exponentEnd - (at + 2) > 3) return std::nullopt;
  if (text[at + 1] == '-') return 0;  // below 10: within any bound
  const int exponent = std::stoi(std::string(text.substr(at + 2)));
  for (int i = 0; i < exponent; ++i) {
    // Saturates instead of wrapping: "1e+22" reaches 10^19 after 19 steps and returns UINT64_MAX
    // on the 20th, which the caller's bound then rejects.
    if (whole > UINT64_MAX / 10) return UINT64_MAX;
    whole *= 10;
  }
  return whole;
}

}  // namespace

bool AreRunValues(std::string_view text, std::uint64_t sites, const MeasureSet& measures) {
  std::uint64_t counts[3] = {};
  bool last = false;
  for (std::uint64_t& count : counts) {
    const std::optional<std::uint64_t> value = PlainDecimal(NextField(text, last));
    if (!value) return false;  // plain decimals only
    count = *value;
    // The text may end at the third count only if no measures follow, and must end there then.
    if (last != (&count == &counts[2] && measures.Empty())) return false;
  }
  // The last test catches a sum that wraps: 5, 2^64 - 1 and 6 would pass the equality.
  if (counts[0] > sites || counts[0] != counts[1] + counts[2] || counts[1] > counts[0]) return false;
  // No measure exceeds 4 x sites (a site's four pairs) or 2 x 2048^2 (a
  // squared distance on the torus).
  const std::uint64_t largest = 4 * sites + (std::uint64_t{2} << 22);
  const std::vector<std::size_t> chosen = measures.Indices();
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const std::string_view field = NextField(text, last);
    if (last != (i + 1 == chosen.size())) return false;
    const bool ratio = IsQuotient(chosen[i]);
    const std::optional<std::uint64_t> value = ratio ? QuotientWholePart(field) : PlainDecimal(field);
    // The bound adds both limits, so one test serves every measure: 10201 sites give 40804 +
    // 8388608 = 8429412.
    if (!value || *value > largest) return false;
  }
  return true;
}

std::string SummaryRow(const std::string& settingAndStep, const CountSums& sums) {
  return settingAndStep + ',' + sums.SummaryColumns() + '\n';
}

std::string PartialSumsRow(const std::string& settingAndStep, const CountSums& sums) {
  return settingAndStep + ',' + sums.PartialColumns() + '\n';
}

std::variant<CountSums, RowProblem> ReadPartialSumsRow(std::string_view line, const std::string& settingAndStep,
                                                       const MeasureSet& measures) {
  // The comma must follow the key directly, or step 1 would also match a row of step 10. A line
  // that ends at the key gives an empty substr and so counts as another key.
  if (!line.starts_with(settingAndStep) || line.substr(settingAndStep.size(), 1) != ",") return RowProblem::kOtherKey;
  // Checks the form only, on a line without its newline; whether runs could have given these sums
  // is for CountSums::Possible.
  const std::optional<CountSums> sums = CountSums::FromPartialColumns(line.substr(settingAndStep.size() + 1), measures);
  if (!sums) return RowProblem::kNotPartialSums;
  return *sums;
}

}  // namespace vellamir::experiment
