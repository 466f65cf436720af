// vellamir-batch: the growth model without a window, for reproducible runs.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "batch_run.h"
#include "checked_output.h"
#include "progress_display.h"

int main(int argc, char** argv) {
  using namespace vellamir::batch;
  const int outputError = ClaimStandardDescriptors();
  std::ios::sync_with_stdio(false);
  DescriptorBuffer buffer(STDOUT_FILENO, outputError);
  std::ostream out(&buffer);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool showProgress = ProgressDisplay::StderrIsTerminal();
  int status = RunBatch(args, out, std::cerr, showProgress);
  if (status == 0) {
    if (const std::string problem = CloseStandardOutput(); !problem.empty()) {
      std::cerr << StandardOutputFailure(problem) << '\n';
      status = 1;
    }
  }
  return status;
}
