#include "batch/count_sums.h"

#include <bit>
#include <cmath>

#include "batch/csv_number.h"

namespace vellamir::batch {

namespace {

// Divides by a small number in place; returns the remainder.
std::uint32_t DivideInPlace(UInt128& value, std::uint32_t divisor) {
  const std::uint64_t highQuotient = value.high / divisor;
  std::uint64_t remainder = value.high % divisor;
  std::uint64_t low = 0;
  // The low word in two 32-bit halves, so every partial dividend fits 64 bits.
  for (int shift = 32; shift >= 0; shift -= 32) {
    const std::uint64_t part = (remainder << 32) | ((value.low >> shift) & 0xFFFFFFFFULL);
    low |= (part / divisor) << shift;
    remainder = part % divisor;
  }
  value = {highQuotient, low};
  return static_cast<std::uint32_t>(remainder);
}

// Mean and sample deviation of one count from its exact sums. Every step
// is exact integer arithmetic up to the two conversions to double, each
// rounded once, and one division and one square root, both correctly
// rounded: so the bytes are the same on every processor and compiler, and
// the same however the runs were divided. The integers cannot overflow as
// long as runs < 2^40 and every count <= 2^24 (kMaxRunsPerSetting):
// n * squares and sum^2 stay below 2^128.
std::string MeanAndDeviation(std::uint64_t runs, std::uint64_t sum, UInt128 squares) {
  const auto n = static_cast<double>(runs);
  const double mean = static_cast<double>(sum) / n;
  if (runs < 2) return RoundTrip(mean) + ',';
  // The sum of squared deviations is (n * squares - sum^2) / n, exactly an
  // integer over n; the variance divides it by n - 1.
  const UInt128 numerator = Subtract(Multiply(squares, runs), MultiplyWide(sum, sum));
  const UInt128 denominator = MultiplyWide(runs, runs - 1);
  const double variance = ToDouble(numerator) / ToDouble(denominator);
  return RoundTrip(mean) + ',' + RoundTrip(std::sqrt(variance));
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
    squares_[i] = vellamir::Add(squares_[i], MultiplyWide(value, value));
  }
}

void CountSums::Add(const CountSums& other) {
  runs_ += other.runs_;
  for (std::size_t i = 0; i < 3; ++i) {
    sums_[i] += other.sums_[i];
    squares_[i] = vellamir::Add(squares_[i], other.squares_[i]);
  }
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

std::string ToDecimal(UInt128 value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + DivideInPlace(value, 10)));
  } while (value.high != 0 || value.low != 0);
  return digits;
}

std::optional<UInt128> FromDecimal(std::string_view text) {
  // Up to 38 digits: below 10^38 < 2^127, so nothing overflows.
  if (text.empty() || text.size() > 38) return std::nullopt;
  UInt128 value;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = Add(Multiply(value, 10), {0, static_cast<std::uint64_t>(c - '0')});
  }
  return value;
}

double ToDouble(UInt128 value) {
  if (value.high == 0) return static_cast<double>(value.low);  // rounded once by the conversion
  // The top 64 bits, with a sticky bit for everything below them, round to
  // 53 bits exactly as the whole value does; the scaling is exact.
  const int shift = 64 - std::countl_zero(value.high);  // 1 .. 64
  std::uint64_t top = shift == 64 ? value.high : (value.high << (64 - shift)) | (value.low >> shift);
  const std::uint64_t rest = shift == 64 ? value.low : value.low << (64 - shift);
  if (rest != 0) top |= 1;
  return std::ldexp(static_cast<double>(top), shift);
}

}  // namespace vellamir::batch
