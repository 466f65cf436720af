#include "experiment/count_sums.h"

#include <bit>
#include <cmath>

#include "experiment/csv_number.h"
#include "experiment/experiment_plan.h"
#include "numeric/bit_cast.h"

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

// A measure's value as the integer it is summed as: itself, or a
// quotient's double times 2^kRatioScale, exactly.
MeasureWide Scaled(const MeasureValue& value) {
  if (!value.ratio) return MeasureWide::Of(value.numerator);
  const double d = value.AsDouble();
  if (d == 0.0) return {};
  const auto bits = BitCast<std::uint64_t>(d);
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1075;  // d = mantissa x 2^exponent
  // A quotient of integers below 2^53 is 0 or at least 2^-53, and below
  // 2^53: the shift is 0 to 106.
  return MeasureWide::Of(mantissa).ShiftedLeft(static_cast<unsigned>(exponent + static_cast<int>(kRatioScale)));
}

// 2^-kRatioScale, exactly.
double Unscale(double value, bool ratio) { return ratio ? std::ldexp(value, -static_cast<int>(kRatioScale)) : value; }

// Mean and sample deviation of a measure from its exact sums, as for the
// counts: exact up to the conversions to double, one division and one
// square root, and the exact rescaling of a quotient's.
double MeasureMeanOf(std::uint64_t runs, const MeasureWide& sum, bool ratio) {
  return Unscale(ToDouble(sum) / static_cast<double>(runs), ratio);
}

double MeasureDeviationOf(std::uint64_t runs, const MeasureWide& sum, const MeasureWide& squares, bool ratio) {
  const MeasureWide n = MeasureWide::Of(runs);
  const MeasureWide numerator = squares * n - sum * sum;
  const MeasureWide denominator = n * MeasureWide::Of(runs - 1);
  return Unscale(std::sqrt(ToDouble(numerator) / ToDouble(denominator)), ratio);
}

// Plain decimals only, as this program writes them: no leading zero.
std::optional<std::uint64_t> ParseU64(std::string_view text) {
  const std::optional<UInt128> wide = FromDecimal(text);
  if (!wide || wide->high != 0 || std::to_string(wide->low) != text) return std::nullopt;
  return wide->low;
}

std::optional<UInt128> ParseU128(std::string_view text) {
  const std::optional<UInt128> wide = FromDecimal(text);
  if (!wide || ToDecimal(*wide) != text) return std::nullopt;
  return wide;
}

std::optional<MeasureWide> ParseWide(std::string_view text) {
  const std::optional<MeasureWide> wide = WideFromDecimal<MeasureWide{}.words.size()>(text);
  if (!wide || ToDecimal(*wide) != text) return std::nullopt;
  return wide;
}

}  // namespace

CountSums::CountSums(const MeasureSet& measures) {
  for (const std::size_t i : measures.Indices()) {
    MeasureSum sum;
    sum.ratio = IsQuotient(i);
    measures_.push_back(sum);
  }
}

void CountSums::Add(const StepCounts& counts, std::span<const MeasureValue> measures) {
  ++runs_;
  const std::int32_t values[] = {counts.total, counts.state2, counts.state1};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto value = static_cast<std::uint64_t>(values[i]);  // counts are never negative
    sums_[i] += value;
    squares_[i] += MultiplyWide(value, value);
  }
  for (std::size_t i = 0; i < measures_.size() && i < measures.size(); ++i) {
    const MeasureWide value = Scaled(measures[i]);
    measures_[i].sum += value;
    measures_[i].squares += value * value;
  }
}

void CountSums::Add(const CountSums& other) {
  if (runs_ == 0 && measures_.empty()) measures_ = std::vector<MeasureSum>(other.measures_.size());
  runs_ += other.runs_;
  for (std::size_t i = 0; i < 3; ++i) {
    sums_[i] += other.sums_[i];
    squares_[i] += other.squares_[i];
  }
  for (std::size_t i = 0; i < measures_.size() && i < other.measures_.size(); ++i) {
    measures_[i].ratio = other.measures_[i].ratio;
    measures_[i].sum += other.measures_[i].sum;
    measures_[i].squares += other.measures_[i].squares;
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
    const UInt128 sumSquared = MultiplyWide(sums_[i], sums_[i]);
    if (squares_[i] * runs_ < sumSquared) return false;  // a negative variance
    // Values that are never negative square to at most their sum squared,
    // and one run's square is its value's.
    if (squares_[i] > sumSquared || (runs_ == 1 && squares_[i] != sumSquared)) return false;
  }
  // No measure exceeds 4 x sites (a site's four pairs) or 2 x 2048^2 (a
  // squared distance on the torus); a quotient's value, times its scale.
  const MeasureWide runs = MeasureWide::Of(runs_);
  for (const MeasureSum& measure : measures_) {
    MeasureWide largest = MeasureWide::Of(4 * sites + (std::uint64_t{2} << 22));
    if (measure.ratio) largest = largest.ShiftedLeft(kRatioScale);
    if (measure.sum > runs * largest || measure.squares > measure.sum * largest) return false;
    const MeasureWide sumSquared = measure.sum * measure.sum;
    if (measure.squares * runs < sumSquared) return false;
    if (measure.squares > sumSquared || (runs_ == 1 && measure.squares != sumSquared)) return false;
  }
  return true;
}

double CountSums::Mean(std::size_t count) const { return runs_ == 0 ? 0.0 : MeanOf(runs_, sums_[count]); }

double CountSums::Deviation(std::size_t count) const {
  return runs_ < 2 ? 0.0 : DeviationOf(runs_, sums_[count], squares_[count]);
}

double CountSums::MeasureMean(std::size_t i) const {
  return runs_ == 0 ? 0.0 : MeasureMeanOf(runs_, measures_[i].sum, measures_[i].ratio);
}

double CountSums::MeasureDeviation(std::size_t i) const {
  const MeasureSum& m = measures_[i];
  return runs_ < 2 ? 0.0 : MeasureDeviationOf(runs_, m.sum, m.squares, m.ratio);
}

std::string CountSums::SummaryColumns() const {
  std::string columns = std::to_string(runs_);
  for (std::size_t i = 0; i < 3; ++i) columns += ',' + MeanAndDeviation(runs_, sums_[i], squares_[i]);
  for (std::size_t i = 0; i < measures_.size(); ++i) {
    columns += ',' + RoundTrip(MeasureMean(i)) + ',';
    if (runs_ >= 2) columns += RoundTrip(MeasureDeviation(i));
  }
  return columns;
}

std::string CountSums::PartialColumns() const {
  std::string columns = std::to_string(runs_);
  for (std::size_t i = 0; i < 3; ++i) columns += ',' + std::to_string(sums_[i]) + ',' + ToDecimal(squares_[i]);
  for (const MeasureSum& measure : measures_) {
    columns += ',' + ToDecimal(measure.sum) + ',' + ToDecimal(measure.squares);
  }
  return columns;
}

std::optional<CountSums> CountSums::FromPartialColumns(std::string_view text, const MeasureSet& measures) {
  CountSums sums(measures);
  const std::size_t count = 7 + 2 * sums.measures_.size();
  std::vector<std::string_view> fields(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t comma = text.find(',');
    if ((comma == std::string_view::npos) != (i + 1 == count)) return std::nullopt;
    fields[i] = text.substr(0, comma);
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
  }
  const auto runs = ParseU64(fields[0]);
  if (!runs) return std::nullopt;
  sums.runs_ = *runs;
  for (std::size_t i = 0; i < 3; ++i) {
    const auto sum = ParseU64(fields[1 + 2 * i]);
    const auto squares = ParseU128(fields[2 + 2 * i]);
    if (!sum || !squares) return std::nullopt;
    sums.sums_[i] = *sum;
    sums.squares_[i] = *squares;
  }
  for (std::size_t i = 0; i < sums.measures_.size(); ++i) {
    const auto sum = ParseWide(fields[7 + 2 * i]);
    const auto squares = ParseWide(fields[8 + 2 * i]);
    if (!sum || !squares) return std::nullopt;
    sums.measures_[i].sum = *sum;
    sums.measures_[i].squares = *squares;
  }
  return sums;
}

}  // namespace vellamir::experiment
