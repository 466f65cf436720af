// vellamir-batch: the growth model without a window, for reproducible runs.
#include <iostream>
#include <string>
#include <vector>

#include "batch_run.h"
#include "progress_display.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool showProgress = vellamir::batch::ProgressDisplay::StderrIsTerminal();
  return vellamir::batch::RunBatch(args, std::cout, std::cerr, showProgress);
}
