#include "batch/shard_snapshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "batch/checked_output.h"
#include "batch/file_digest.h"
#include "platform/system.h"

namespace vellamir::batch {

namespace {

// A name in the system's folder for temporaries that no file has (a random
// one, so that nobody can have put a file or a link there beforehand); the
// copy is made under a name of its own beside it and never takes this one.
std::string CopyTarget() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  std::random_device entropy;
  char name[40];
  std::snprintf(name, sizeof name, "vellamir-merge-%08x%08x", static_cast<unsigned>(entropy()),
                static_cast<unsigned>(entropy()));
  return ((error ? std::filesystem::path(".") : folder) / name).string();
}

}  // namespace

ShardSnapshot::ShardSnapshot(const std::vector<ShardInput>& shards) : copy_(CopyTarget()) {
  if (!copy_.OpenError().empty() || copy_.WritesDirectly()) {
    throw Refusal("cannot make a private copy of the shards: " + copy_.OpenError());
  }
  std::ostream& out = copy_.Stream();
  std::uint64_t at = 0;
  begins_.push_back(at);
  for (const ShardInput& shard : shards) {
    // Not while another process writes it (a shard rerun during the merge).
    const platform::FileLock lock(shard.path, platform::FileLock::Use::kReading);
    if (lock.Busy()) throw Refusal(shard.path + ": another process is writing it");
    std::ifstream in(platform::PathOf(shard.path), std::ios::binary);
    if (!in) throw Refusal(shard.path + ": cannot be read: " + std::strerror(errno));
    DigestAccumulator digest(ShardIdentity(shard.record));
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
      const std::string_view bytes(block, static_cast<std::size_t>(in.gcount()));
      digest.Add(bytes);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      at += bytes.size();
    }
    if (in.bad()) throw Refusal(shard.path + ": cannot be read");
    const FileDigest found = digest.Digest();
    if (found != shard.record.digest) {
      const std::string what =
          found.bytes == shard.record.digest.bytes
              ? "its bytes are not those its record describes"
              : std::to_string(found.bytes) + " bytes, its record says " + std::to_string(shard.record.digest.bytes);
      throw Refusal(shard.path + ": truncated or changed since it was written, or its record edited (" + what + ")");
    }
    begins_.push_back(at);
  }
  if (const std::string problem = copy_.Close(); !problem.empty()) {
    throw Refusal("cannot make a private copy of the shards: " + problem);
  }
}

}  // namespace vellamir::batch
