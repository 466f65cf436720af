// The counts of every completed step of the current run, past step 300 too,
// for the status line and the CSV export.
#pragma once

#include <string>
#include <vector>

#include "core/model/step_report.h"

namespace vellamir::session {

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

// The bytes of the counts CSV, as the batch runner writes them: the header
// and one row per completed step.
std::string CountsCsv(const CountHistory& history);

}  // namespace vellamir::session
