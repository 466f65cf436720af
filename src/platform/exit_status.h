// The exit statuses of both programs.
#pragma once

namespace vellamir {

inline constexpr int kExitSuccess = 0;
// An output not written completely, or (merge) a shard refused.
inline constexpr int kExitFailed = 1;
// A usage error: an unknown option, a bad value, a field text that is not
// an integer, an experiment beyond its bounds.
inline constexpr int kExitUsage = 2;
// Standard output's reader went away (as `| head` does): the status a
// process ended by SIGPIPE has, given without a word, as such a process
// gives it, once every temporary is gone.
inline constexpr int kExitReaderGone = 128 + 13;

}  // namespace vellamir
