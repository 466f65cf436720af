// Runs' rows that arrive out of order (from shards at their own pace),
// put in the order of the runs' indices: each run's rows are appended once
// every run before it has come.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "experiment/experiment_csv.h"

namespace vellamir::experiment {

class RunRowsInOrder {
 public:
  // Run `index`'s rows, each run once.
  void Add(std::uint64_t index, std::string rows) {
    waiting_.emplace(index, std::move(rows));
    for (auto next = waiting_.find(next_); next != waiting_.end(); next = waiting_.find(next_)) {
      text_ += next->second;
      waiting_.erase(next);
      ++next_;
    }
  }
  std::uint64_t RunsInOrder() const { return next_; }
  // The header and the rows of runs 0 .. RunsInOrder() - 1.
  const std::string& Text() const { return text_; }

 private:
  std::map<std::uint64_t, std::string> waiting_;
  std::uint64_t next_ = 0;
  std::string text_ = RunsHeader();
};

}  // namespace vellamir::experiment
