// One run of vellamir-batch, with its output streams given, so that the
// tests can run it in-process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vellamir::batch {

// Exit status: 0 success, 1 an output (standard output, snapshot or
// metadata) not written completely, 2 usage or field error. `out` is the
// program's standard output: it is flushed and checked before the status is
// returned, and a failure part-way stops the run early.
// With `showProgress`, experiments show their progress on `err`.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool showProgress = false);

// The message for a standard output that did not take the results.
std::string StandardOutputFailure(const std::string& reason);

}  // namespace vellamir::batch
