// vellamir-batch: the growth model without a window, for reproducible runs.
#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "platform/descriptor_buffer.h"
#include "platform/exit_status.h"
#include "platform/signal_cleanup.h"
#include "platform/standard_streams.h"
#include "platform/system.h"

namespace {

int Main(int argc, char** argv) {
  using namespace vellamir;
  platform::RemoveTemporariesOnSignals();
  const int outputError = platform::ClaimStandardDescriptors();
  std::ios::sync_with_stdio(false);
  platform::DescriptorBuffer buffer(platform::StandardOutputDescriptor(), outputError);
  std::ostream out(&buffer);
  const std::vector<std::string> args = platform::ProgramArguments(argc, argv);
  const bool showProgress = platform::StandardErrorIsTerminal();
  int status = batch::RunBatch(args, out, std::cerr, showProgress);
  if (status == 0) {
    if (const std::string problem = platform::CloseStandardOutput(); !problem.empty()) {
      std::cerr << batch::StandardOutputFailure(problem) << '\n';
      status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Memory can run out before the run's own checks are in place (the
  // arguments, the standard streams' buffers): said in a sentence then too.
  try {
    return Main(argc, argv);
  } catch (const std::bad_alloc&) {
    static constexpr char kMessage[] = "vellamir-batch: out of memory\n";
    std::fwrite(kMessage, 1, sizeof kMessage - 1, stderr);
    return vellamir::kExitFailed;
  }
}
