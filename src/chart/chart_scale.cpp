#include "chart/chart_scale.h"

#include <cmath>
#include <cstdio>

#include "numeric/round_half_even.h"

namespace vellamir::chart {

namespace {

struct TickSteps {
  double major = 1.0;
  double minor = 1.0;
};

// The largest power of ten not above the span. Built from exact powers of
// ten (every one up to 1e22 is a double) and one correctly rounded division,
// never from a library logarithm or power, whose last bit may differ between
// platforms and would move a tick at an exact decade.
double DecadeAtOrBelow(double span) {
  constexpr int kMostDecades = 22;
  double power = 1.0;
  if (span >= 1.0) {
    for (int i = 0; i < kMostDecades && power * 10.0 <= span; ++i) power *= 10.0;
    return power;
  }
  for (int i = 0; i < kMostDecades && 1.0 / power > span; ++i) power *= 10.0;
  return 1.0 / power;
}

TickSteps StepsFor(double span) {
  const double power = DecadeAtOrBelow(span);
  for (const double scale : {power, power / 10.0}) {
    for (const auto& [mantissa, subdivisions] : {std::pair{5.0, 5.0}, {2.0, 4.0}, {1.0, 5.0}}) {
      const double step = mantissa * scale;
      if (span / step >= 3.0) return {step, step / subdivisions};
    }
  }
  return {power / 100.0, power / 500.0};
}

// A step is a decimal (1, 2 or 5 times a power of ten) that a double holds
// only nearly: 0.1 x 10 may come out a hair below 1, and 0.3 / 0.1 a hair
// below 3. Comparisons of such quotients allow this much, far more than
// their rounding (a few units in the last of 53 bits) and far less than
// any real difference (a whole step).
constexpr double kStepSlack = 1e-9;

// The decimals a label needs: as many as it takes the step to reach 1.
int DecimalsFor(double step) {
  constexpr int kMostDecimals = 20;
  int decimals = 0;
  for (double scaled = step; scaled < 1.0 - kStepSlack && decimals < kMostDecimals; scaled *= 10.0) ++decimals;
  return decimals;
}

std::string Label(double value, double step) {
  const int decimals = DecimalsFor(step);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

int MapToPixel(const ChartScale& scale, double value, int from, int to) {
  const double position = from + (value - scale.RangeLow) * (to - from) / (scale.RangeHigh - scale.RangeLow);
  return static_cast<int>(RoundHalfEven(position));
}

std::vector<Tick> TicksFor(const ChartScale& scale) {
  const double span = scale.RangeHigh - scale.RangeLow;
  if (!(span > 0.0) || !std::isfinite(span)) return {};
  const TickSteps steps = StepsFor(span);
  std::vector<Tick> ticks;
  // The ends count as ticks when they lie on one within kStepSlack.
  const auto first = static_cast<long long>(std::ceil(scale.RangeLow / steps.minor - kStepSlack));
  const auto last = static_cast<long long>(std::floor(scale.RangeHigh / steps.minor + kStepSlack));
  const auto perMajor = std::llround(steps.major / steps.minor);
  constexpr long long kMostTicks = 10000;
  if (last - first > kMostTicks) return {};
  for (long long i = first; i <= last; ++i) {
    const double value = static_cast<double>(i) * steps.minor;
    const bool major = i % perMajor == 0;
    ticks.push_back({value, major ? Label(value, steps.major) : std::string()});
  }
  return ticks;
}

}  // namespace vellamir::chart
