// One run of vellamir-batch, with its output streams given, so that the
// tests can run it in-process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vellamir::batch {

// Exit status: 0 success, 1 snapshot not written, 2 usage or field error.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vellamir::batch
