// vellamir-batch merge: joins the outputs of an experiment's shards into
// exactly what the unsharded experiment writes (one header, the rows in the
// unsharded order, summaries from the summed partial sums), after checking
// every shard's record: all shards of one experiment, each once, each
// complete. It streams, so its memory does not grow with the runs.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vellamir::batch {

// `args` are the arguments after "merge". Exit status as RunBatch's: 0, 1
// when a shard is refused or an output fails, 2 for a usage error.
int RunMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string MergeUsage();

}  // namespace vellamir::batch
