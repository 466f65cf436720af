// A file written under a temporary name beside its target and put in place
// by an atomic replace only when it is complete, so that a failure (a full
// disk, a file-size limit, a killed process) never leaves a partial file
// under the target's name and never loses an earlier file of that name.
// A target that is not a regular file (a device, a pipe, a standard stream)
// is written directly and never removed or replaced. Through a symbolic
// link the file it names is replaced, not the link; an existing file keeps
// its permission bits (on Windows its attributes, read-only included). The
// temporary has a short name of its own in the target's folder, and a signal
// that ends the process removes it (see signal_cleanup.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/descriptor_buffer.h"
#include "platform/signal_cleanup.h"

namespace vellamir::platform {

// An advisory lock on a file's name that keeps two processes of this
// program from writing one file at once, and a merge from reading a shard
// while another process writes it: a lock file beside it
// (".vellamir-lock-" and a hash of the name, short whatever the name),
// which goes when its last holder lets go. Other programs do not see it.
class FileLock {
 public:
  enum class Use { kWriting, kReading };
  FileLock(const std::string& path, Use use);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Whether another process holds the lock against this one.
  bool Busy() const { return busy_; }

 private:
  std::string path_;
  std::intptr_t handle_ = -1;
  bool busy_ = false;
  std::size_t signalSlot_ = kNoSlot;
};

class PendingFile {
 public:
  explicit PendingFile(std::string target);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Empty when the file could be created, else the system's reason.
  const std::string& OpenError() const { return problem_; }
  std::ostream& Stream() { return stream_; }
  // Whether the target is written directly rather than replaced whole.
  bool WritesDirectly() const { return temporary_.empty(); }
  // The temporary's name (empty when writing directly), which may be read
  // once the file is closed, until it is committed or destroyed.
  const std::string& TemporaryPath() const { return temporary_; }

  // Flushes and closes the file; empty or the system's reason. Called again,
  // it gives the same answer.
  std::string Close();
  // Closes the file and renames it over the target; empty or the system's
  // reason (that of the first failure, however often it is asked).
  std::string Commit();

  // For a commit of several files that must replace all their targets or
  // none: SetAside moves an existing target to a name of its own beside it
  // (empty, or the system's reason); after a later failure Restore puts it
  // back (or removes a target that was new); after success DropAside
  // removes it. Nothing for a target written directly.
  std::string SetAside();
  void Restore();
  void DropAside();

 private:
  std::unique_ptr<FileLock> lock_;  // held while the target is being written; released last
  std::string target_;
  std::string temporary_;  // empty when writing the target directly
  std::string aside_;      // where SetAside moved the earlier target; empty when none
  std::string problem_;    // the first failure
  int descriptor_ = -1;
  std::unique_ptr<DescriptorBuffer> buffer_;
  std::ostream stream_{nullptr};
  bool committed_ = false;
  std::size_t signalSlot_ = kNoSlot;  // the temporary's, for the signal handler
};

// Writes `bytes` as the whole content of `path` through a PendingFile.
// Returns an empty string on success, else the system's reason.
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

// Why a file of this name could not be written, found before any work is
// done: a name longer than its folder allows, or on Windows a name that
// ends in a dot or a space (which Windows would silently drop). Empty when
// the name is fine; whether the folder exists and may be written is found
// when the file is opened.
std::string UnusableName(const std::string& path);

// Whether two names are, or would be, the same file: the same existing file
// (through links, other spellings), or the same absolute path. Devices and
// standard streams are never the same file in this sense.
bool SameFile(const std::string& a, const std::string& b);

// Empty when `path` is a regular file (through links), else why it is not
// one to read whole: the system's reason it cannot be looked at ("No such
// file or directory"), or "is not a regular file" (a pipe, a device, a
// folder), which a reader would block on or never finish.
std::string NotARegularFile(const std::string& path);

// Whether `path` names a device, a pipe or a standard stream (such as
// /dev/stdout): something written in place, never a file to be replaced.
bool NamesStreamOrDevice(const std::string& path);

}  // namespace vellamir::platform
