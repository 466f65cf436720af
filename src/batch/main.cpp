// vellamir-batch: the growth model without a window, for reproducible runs.
#include <iostream>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "platform/descriptor_buffer.h"
#include "platform/signal_cleanup.h"
#include "platform/standard_streams.h"
#include "platform/system.h"

int main(int argc, char** argv) {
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
