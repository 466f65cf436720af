#include "chart_scale.h"

#include <cmath>
#include <cstdio>

namespace vellamir::chart {

namespace {

struct TickSteps {
  double major = 1.0;
  double minor = 1.0;
};

TickSteps StepsFor(double span) {
  const double power = std::pow(10.0, std::floor(std::log10(span)));
  for (const double scale : {power, power / 10.0}) {
    for (const auto& [mantissa, subdivisions] : {std::pair{5.0, 5.0}, {2.0, 4.0}, {1.0, 5.0}}) {
      const double step = mantissa * scale;
      if (span / step >= 3.0) return {step, step / subdivisions};
    }
  }
  return {power / 100.0, power / 500.0};
}

std::string Label(double value, double step) {
  const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

int MapToPixel(const ChartScale& scale, double value, int from, int to) {
  const double position = from + (value - scale.RangeLow) * (to - from) / (scale.RangeHigh - scale.RangeLow);
  const double below = std::floor(position);
  const double fraction = position - below;
  auto pixel = static_cast<long long>(below);
  if (fraction > 0.5 || (fraction == 0.5 && pixel % 2 != 0)) ++pixel;
  return static_cast<int>(pixel);
}

std::vector<Tick> TicksFor(const ChartScale& scale) {
  const double span = scale.RangeHigh - scale.RangeLow;
  if (!(span > 0.0) || !std::isfinite(span)) return {};
  const TickSteps steps = StepsFor(span);
  std::vector<Tick> ticks;
  const auto first = static_cast<long long>(std::ceil(scale.RangeLow / steps.minor - 1e-9));
  const auto last = static_cast<long long>(std::floor(scale.RangeHigh / steps.minor + 1e-9));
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
