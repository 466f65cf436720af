// A one-line progress display on stderr (runs done, of how many, rate and
// time left), shown only when stderr is a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>

namespace vellamir::batch {

class ProgressDisplay {
 public:
  ProgressDisplay(std::ostream& err, std::uint64_t total, bool enabled);
  ~ProgressDisplay();
  ProgressDisplay(const ProgressDisplay&) = delete;
  ProgressDisplay& operator=(const ProgressDisplay&) = delete;

  void RunDone();

 private:
  void Show();

  std::ostream& err_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
  bool enabled_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastShown_;
};

}  // namespace vellamir::batch
