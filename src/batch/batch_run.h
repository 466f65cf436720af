// One run of vellamir-batch, with its output streams given, so that the
// tests can run it in-process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vellamir::batch {

// Exit status: 0 success, 1 snapshot or metadata not written, 2 usage or
// field error.
// With `showProgress`, experiments show their progress on `err`.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool showProgress = false);

}  // namespace vellamir::batch
