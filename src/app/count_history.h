// The counts of every completed step of the current run, past step 300 too,
// for the status bar and the CSV export.
#pragma once

#include <vector>

#include "core/model/step_report.h"

namespace vellamir::app {

class CountHistory {
 public:
  void Clear() { counts_.clear(); }
  void Add(const StepCounts& counts) { counts_.push_back(counts); }
  // Step n's counts are at index n - 1.
  const std::vector<StepCounts>& All() const { return counts_; }
  bool Empty() const { return counts_.empty(); }
  const StepCounts& Last() const { return counts_.back(); }

 private:
  std::vector<StepCounts> counts_;
};

}  // namespace vellamir::app
