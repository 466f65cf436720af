// The files a run will write (--output, its shard record, --snapshot,
// --meta), checked before the first run starts: no two may be the same file
// (one would silently replace the other), and each name must be one the
// system can write.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "experiment/batch_options.h"

namespace vellamir::batch {

struct NamedOutput {
  std::string name;  // as the user knows it: "--output", "the shard record"
  std::string what;  // as a failed write names it: "output", "shard record"
  std::string path;
};

std::vector<NamedOutput> OutputsOf(const experiment::BatchOptions& options);

// "--output and --snapshot name the same file 'a.csv'", or nothing.
std::optional<std::string> OutputsThatClash(const std::vector<NamedOutput>& outputs);

// The first output whose name cannot be written, with the reason as a
// failed write gives it ("cannot write output 'x': File name too long").
std::optional<std::string> UnusableOutputName(const std::vector<NamedOutput>& outputs);

}  // namespace vellamir::batch
