// The exit statuses of both programs.
#pragma once

namespace vellamir {

inline constexpr int kExitSuccess = 0;
// An output not written completely, or (merge) a shard refused.
inline constexpr int kExitFailed = 1;
// A usage error: an unknown option, a bad value, a field text that is not
// an integer, an experiment beyond its bounds.
inline constexpr int kExitUsage = 2;

}  // namespace vellamir
