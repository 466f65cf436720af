#include "experiment/count_sums.h"

#include <bit>
#include <cmath>

#include "experiment/csv_number.h"
#include "experiment/experiment_plan.h"

namespace vellamir::experiment {

namespace {

// Mean and sample deviation of one count from its exact sums. Every step
// is exact integer arithmetic up to the two conversions to double, each
// rounded once, and one division and one square root, both correctly
// rounded: so the values are the same on every processor and compiler, and
// the same however the runs were divided. The integers cannot overflow as
// long as runs < 2^40 and every count <= 2^24 (kMaxRunsPerSetting):
// n * squares and sum^2 stay below 2^128.
double MeanOf(std::uint64_t runs, std::uint64_t sum) { return static_cast<double>(sum) / static_cast<double>(runs); }

double DeviationOf(std::uint64_t runs, std::uint64_t sum, UInt128 squares) {
  // The sum of squared deviations is (n * squares - sum^2) / n, exactly an
  // integer over n; the variance divides it by n - 1.
  const UInt128 numerator = squares * runs - MultiplyWide(sum, sum);
  const UInt128 denominator = MultiplyWide(runs, runs - 1);
  return std::sqrt(ToDouble(numerator) / ToDouble(denominator));
}

// The deviation is empty for a single run.
std::string MeanAndDeviation(std::uint64_t runs, std::uint64_t sum, UInt128 squares) {
  const std::string mean = RoundTrip(MeanOf(runs, sum));
  if (runs < 2) return mean + ',';
  return mean + ',' + RoundTrip(DeviationOf(runs, sum, squares));
}

std::optional<std::uint64_t> ParseU64(std::string_view text) {
  const std::optional<UInt128> wide = FromDecimal(text);
  if (!wide || wide->high != 0) return std::nullopt;
  return wide->low;
}

}  // namespace

void CountSums::Add(const StepCounts& counts) {
  ++runs_;
  const std::int32_t values[] = {counts.total, counts.state2, counts.state1};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto value = static_cast<std::uint64_t>(values[i]);  // counts are never negative
    sums_[i] += value;
    squares_[i] += MultiplyWide(value, value);
  }
}

void CountSums::Add(const CountSums& other) {
  runs_ += other.runs_;
  for (std::size_t i = 0; i < 3; ++i) {
    sums_[i] += other.sums_[i];
    squares_[i] += other.squares_[i];
  }
}

bool CountSums::Possible(std::uint64_t sites) const {
  // runs < 2^40 and sites <= 2^24 (kMaxRunsPerSetting) keep every product
  // below within its type.
  if (runs_ > kMaxRunsPerSetting || sites > (std::uint64_t{1} << 24)) return false;
  if (sums_[0] != sums_[1] + sums_[2] || sums_[1] > sums_[0]) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    if (sums_[i] > runs_ * sites) return false;
    if (squares_[i] > MultiplyWide(sums_[i], sites)) return false;
    if (squares_[i] * runs_ < MultiplyWide(sums_[i], sums_[i])) return false;  // a negative variance
  }
  return true;
}

double CountSums::Mean(std::size_t count) const { return runs_ == 0 ? 0.0 : MeanOf(runs_, sums_[count]); }

double CountSums::Deviation(std::size_t count) const {
  return runs_ < 2 ? 0.0 : DeviationOf(runs_, sums_[count], squares_[count]);
}

std::string CountSums::SummaryColumns() const {
  std::string columns = std::to_string(runs_);
  for (std::size_t i = 0; i < 3; ++i) columns += ',' + MeanAndDeviation(runs_, sums_[i], squares_[i]);
  return columns;
}

std::string CountSums::PartialColumns() const {
  std::string columns = std::to_string(runs_);
  for (std::size_t i = 0; i < 3; ++i) columns += ',' + std::to_string(sums_[i]) + ',' + ToDecimal(squares_[i]);
  return columns;
}

std::optional<CountSums> CountSums::FromPartialColumns(std::string_view text) {
  CountSums sums;
  std::string_view fields[7];
  for (std::size_t i = 0; i < 7; ++i) {
    const std::size_t comma = text.find(',');
    if ((comma == std::string_view::npos) != (i == 6)) return std::nullopt;
    fields[i] = text.substr(0, comma);
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
  }
  const auto runs = ParseU64(fields[0]);
  if (!runs) return std::nullopt;
  sums.runs_ = *runs;
  for (std::size_t i = 0; i < 3; ++i) {
    const auto sum = ParseU64(fields[1 + 2 * i]);
    const auto squares = FromDecimal(fields[2 + 2 * i]);
    if (!sum || !squares) return std::nullopt;
    sums.sums_[i] = *sum;
    sums.squares_[i] = *squares;
  }
  return sums;
}

}  // namespace vellamir::experiment
