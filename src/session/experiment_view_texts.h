// What the experiment view says and how it keeps its time, whatever draws
// it: the desktop window and the page show these very texts, and both time
// an experiment with ExperimentClock on a clock of their own.
#pragma once

#include <cstdint>
#include <string>

namespace vellamir::session {

// A screen reader hears the progress line this often at most; the line is
// rewritten no more often either.
inline constexpr double kAnnounceIntervalMs = 3000.0;

// The tooltips of the view's controls.
inline constexpr char kListTip[] = "Empty: the form's value; or a comma list of values, each a setting";
inline constexpr char kWorkersTip[] =
    "How many workers run the experiment at once; the results are the same for every number";

// A list left empty, as the view shows it: "as the form: 60".
std::string AsTheForm(const std::string& formValue);
// "one per processor (8)", shown in the Workers field while it is empty.
std::string WorkersPlaceholder(unsigned processors);
// A box's list choice as offered: "off", "on", "both", and for the form's
// value "as the form" until AsTheForm gives the value itself.
std::string BoxChoiceLabel(const std::string& choice);

// "Paused: 37 of 200 runs"
std::string PausedText(std::uint64_t done, std::uint64_t total);
// "Done: 200 of 200 runs in 4.2 s"
std::string DoneText(std::uint64_t total, double seconds);
// "Cancelled after 37 of 200 runs; nothing was kept."
std::string CancelledText(std::uint64_t done, std::uint64_t total);
// "The experiment stopped: out of memory"
std::string StoppedText(const std::string& reason);

// An experiment's running time without its pauses, and when its progress
// is next due, on a clock the front end reads in milliseconds.
class ExperimentClock {
 public:
  void Start(double nowMs);
  void Pause(double nowMs);
  void Resume(double nowMs);
  double Seconds(double nowMs) const;
  // Whether the progress line is due (kAnnounceIntervalMs after the last);
  // if so, it counts as said now.
  bool ProgressDue(double nowMs);

 private:
  double runningMs_ = 0.0;  // before the last resume
  double resumedAt_ = 0.0;
  double announcedAt_ = 0.0;
  bool paused_ = false;
};

}  // namespace vellamir::session
