/*
 * Counts finished runs and redraws one line at most about every 100 ms, with rate and time left
 * averaged since construction.
 */
#include "batch/progress_display.h"

#include <cstdio>

namespace vellamir::batch {

ProgressDisplay::ProgressDisplay(std::ostream& err, std::uint64_t total, bool enabled)
    : err_(err), total_(total), enabled_(enabled), start_(std::chrono::steady_clock::now()), lastShown_(start_) {}

// Draws the final count and ends the line, also when an exception unwinds; with no run done there
// is no line to end.
ProgressDisplay::~ProgressDisplay() {
  if (enabled_ && done_ > 0) {
    Show();
    err_ << '\n';
  }
}

void ProgressDisplay::RunDone() {
  ++done_;
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  // The last run skips the time limit, so the full count is shown.
  if (now - lastShown_ < std::chrono::milliseconds(100) && done_ < total_) return;
  lastShown_ = now;
  Show();
}

void ProgressDisplay::Show() {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const double rate = seconds > 0 ? static_cast<double>(done_) / seconds : 0.0;
  // 50 of 200 runs in 10 s give 5 runs/s and 30 s left.
  const double left = rate > 0 ? static_cast<double>(total_ - done_) / rate : 0.0;
  char line[128];
  // The carriage return overwrites the old line, and the trailing spaces cover leftovers when the
  // text gets shorter.
  std::snprintf(line, sizeof line, "\rruns %llu of %llu, %.1f runs/s, %.0f s left   ",
                static_cast<unsigned long long>(done_), static_cast<unsigned long long>(total_), rate, left);
  err_ << line << std::flush;
}

}  // namespace vellamir::batch
