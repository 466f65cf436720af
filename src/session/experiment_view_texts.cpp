/*
 * Words the experiment view's lines and measures its running time without pauses. The paused and
 * done lines are built on ProgressText, so the run counts read the same in each. ExperimentClock
 * reads no clock itself: the caller passes milliseconds from one clock to each call, beginning
 * with Start.
 */
#include "session/experiment_view_texts.h"

#include "session/experiment_report.h"

namespace vellamir::session {

std::string AsTheForm(const std::string& formValue) { return "as the form: " + formValue; }

std::string WorkersPlaceholder(unsigned processors) { return "one per processor (" + std::to_string(processors) + ")"; }

std::string BoxChoiceLabel(const std::string& choice) {
  if (choice.empty()) return "as the form";  // until AsTheForm names the form's value
  // The list of both values gets a word of its own; "off" and "on" pass through unchanged.
  return choice == "off,on" ? "both" : choice;
}

// Zero seconds makes ProgressText leave out the rate and the time left.
std::string PausedText(std::uint64_t done, std::uint64_t total) { return "Paused: " + ProgressText(done, total, 0.0); }

std::string DoneText(std::uint64_t total, double seconds) {
  return "Done: " + ProgressText(total, total, 0.0) + " in " + OneDecimal(seconds) + " s";
}

std::string CancelledText(std::uint64_t done, std::uint64_t total) {
  return "Cancelled after " + std::to_string(done) + " of " + std::to_string(total) + " runs; nothing was kept.";
}

std::string StoppedText(const std::string& reason) { return "The experiment stopped: " + reason; }

void ExperimentClock::Start(double nowMs) {
  runningMs_ = 0.0;
  resumedAt_ = nowMs;
  // The first progress line is thus due a full interval after the start.
  announcedAt_ = nowMs;
  paused_ = false;
}

void ExperimentClock::Pause(double nowMs) {
  // A second Pause must not add the same stretch to the total again.
  if (paused_) return;
  runningMs_ += nowMs - resumedAt_;
  paused_ = true;
}

void ExperimentClock::Resume(double nowMs) {
  if (!paused_) return;
  resumedAt_ = nowMs;
  paused_ = false;
}

double ExperimentClock::Seconds(double nowMs) const {
  // Started at 1000, paused at 3000, resumed at 8000 and read at 9000, the clock gives 2000 + 1000
  // ms, so 3.0 s.
  return (runningMs_ + (paused_ ? 0.0 : nowMs - resumedAt_)) / 1000.0;
}

// A true answer moves the mark, so ask once for each line to be shown.
bool ExperimentClock::ProgressDue(double nowMs) {
  if (nowMs - announcedAt_ < kAnnounceIntervalMs) return false;
  announcedAt_ = nowMs;
  return true;
}

}  // namespace vellamir::session
