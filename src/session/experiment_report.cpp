/*
 * Turns run counts, running time and plot data into the report's progress line and final table.
 * Both go through OneDecimal, so rates, means and deviations are rounded alike. The functions keep
 * no state, and the caller supplies the time.
 */
#include "session/experiment_report.h"

#include <cmath>

namespace vellamir::session {

std::string OneDecimal(double value) {
  // Rounding to whole tenths first lets a carry reach the integer part: 9.96 becomes 100 tenths
  // and reads "10.0". A negative value would wrap in the unsigned cast.
  const auto tenths = static_cast<std::uint64_t>(std::llround(value * 10.0));
  return std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10);
}

namespace {

std::string Duration(double seconds) {
  // Rounded up, so that a fraction of a second left still reads "1 s" and not "0 s".
  const auto whole = static_cast<std::uint64_t>(std::ceil(seconds));
  if (whole < 120) return std::to_string(whole) + " s";
  // Adding half the divisor rounds to the nearest unit: 150 s gives 180 / 60 = 3 min.
  if (whole < 7200) return std::to_string((whole + 30) / 60) + " min";
  return std::to_string((whole + 1800) / 3600) + " h";
}

}  // namespace

std::string ProgressText(std::uint64_t done, std::uint64_t total, double secondsRunning) {
  std::string text = std::to_string(done) + " of " + std::to_string(total) + (total == 1 ? " run" : " runs");
  // Guards the divisions below against a zero rate and the unsigned total - done against wrapping.
  // The negated comparison also catches a NaN time.
  if (done == 0 || !(secondsRunning > 0.0) || done >= total) return text;
  const double rate = static_cast<double>(done) / secondsRunning;
  // 50 of 200 runs after 4 s make 12.5 a second, so the 150 left take 12 s.
  const double left = static_cast<double>(total - done) / rate;
  return text + ", " + OneDecimal(rate) + " runs a second, about " + Duration(left) + " left";
}

std::vector<std::string> FinalStepHeadings() {
  std::vector<std::string> headings{"setting"};
  for (int count = 0; count < chart::kPlotCounts; ++count) headings.push_back(chart::CountName(count));
  return headings;
}

std::vector<FinalStepRow> FinalStepTable(const chart::PlotData& data) {
  std::vector<FinalStepRow> rows;
  for (const chart::PlotSeries& series : data.series) {
    FinalStepRow row{series.name, {}};
    for (std::size_t count = 0; count < chart::kPlotCounts; ++count) {
      // Calling back() on an empty vector is undefined, so a count without steps keeps an empty
      // cell. A filled mean needs a filled deviation beside it.
      if (series.mean[count].empty()) continue;
      row.counts[count] =
          OneDecimal(series.mean[count].back()) + " \u00b1 " + OneDecimal(series.deviation[count].back());
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vellamir::session
