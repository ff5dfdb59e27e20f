#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace rux {

// A file's permission bits and its owner, as the host keeps them: what a
// replaced file's successor gets.
using HostFileMode = std::uint32_t;
struct HostFileOwner {
  std::uint32_t user = 0;
  std::uint32_t group = 0;
};

// The file operations whose failures the programs report; the report's code
// location names the operation.
enum class FileOp : std::uint16_t { Open = 1, Create = 2, Read = 3, Write = 4, Close = 5 };

// The DOS error number (a RunError) for a failed host call (errno `err`)
// during `op` on `hostPath`.
int DosError(int err, FileOp op, const std::string& hostPath);

// Why the last call of this layer that returned a DOS error failed: the
// host's text for the errno (strerror), or the rule of ours that refused
// ("read-only (no write permission)"). Empty before any failure.
std::string LastFailureReason();

// The rule of ours that refused in the last failure ("not a regular file"),
// or empty when a call of the host failed.
std::string LastRefusal();

// The directory that refused the last failed call, when the directory and
// not the file was what stopped it (no temporary could be made there); else
// empty.
std::string LastFailureDirectory();

// Opens an existing file for reading. Returns 0 and sets `fd`, or the DOS
// error number; a directory is not a file (error 5).
int OpenHostSource(const std::string& hostPath, int& fd);

// The same for a regular file only: the open never waits (a FIFO without a
// writer would hold it for ever), and a FIFO or a device is refused with 5,
// "not a regular file". For the files a program opens by names of its own.
int OpenRegularHostFile(const std::string& hostPath, int& fd);

// What a read gave: `got` bytes (0 at the physical end), or `error`, the
// DOS error number (0 when the read succeeded).
struct HostRead {
  std::size_t got;
  int error;
};

// Reads up to `size` bytes, retrying on EINTR.
HostRead ReadHost(int fd, unsigned char* buffer, std::size_t size);

// The size of the regular file open as `fd`; nothing for a pipe, a device
// or when it cannot be told.
std::optional<std::uint64_t> HostFileSize(int fd);

// When the file open as `fd` was last modified; nothing when it cannot be
// told.
std::optional<std::time_t> HostModificationTime(int fd);

// How many bytes of a regular file lie after the current offset of `fd`;
// nothing for a pipe, a device or when it cannot be told.
std::optional<std::uint64_t> HostBytesAfterOffset(int fd);

// Closes a source. Returns 0 or the DOS error number.
int CloseHost(int fd);

// True when `hostPath` exists and is not a directory (links followed).
bool IsHostFile(const std::string& hostPath);

// True when `hostPath` is a directory (links followed).
bool IsHostDirectory(const std::string& hostPath);

// Asks whether `hostPath` is a file (it exists and is not a directory, links
// followed). Returns 0 and sets `isFile`; "no such entry" and "not a
// directory" on the way are a plain no. Any other failure: the errno.
int ProbeHostFile(const std::string& hostPath, bool& isFile);

// Makes the directory `hostPath`, its parent as it stands (one level).
// An existing directory there (links followed) is taken as it is. Returns
// 0 or the errno of the failure: a parent missing, not permitted, a file
// in the way (EEXIST).
int MakeHostDirectory(const std::string& hostPath);

// True when both paths exist and are the same file (links followed).
bool SameHostFile(const std::string& a, const std::string& b);

// A destination that replaces its file atomically: bytes go to a temporary
// in the destination's own directory, and only Commit (or Finish, then
// Rename) renames it over the destination. Until then the old file is
// untouched; a failure, Discard or the destructor removes the temporary.
// A destination that is a symbolic link is replaced at the link's target.
// At most two are open for writing at a time (a destination and the backup
// of the file it replaces); finished ones may wait for their Rename in any
// number, each temporary noted for the signal-time
// cleanup until it is renamed or removed.
//
// In a sticky directory that everyone may write to (a shared one), a link
// of another user than us and the directory's owner is not followed, and a
// file of such a user is not replaced: the rule that the kernel keeps for
// the links it follows itself, kept here for every link on the way to the
// destination, directory components included.
//
// On Windows "read-only" is the read-only attribute, the new file keeps the
// old one's hidden, system and archive attributes, a file that is open
// elsewhere is not replaced (5), and no directory is shared in that way.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ReplacementFile& operator=(ReplacementFile&&) = delete;
  ~ReplacementFile();

  // Refuses with 5 a link or a file of another user in a shared directory,
  // a read-only file (no write bit for anyone, also for root) or a
  // directory in the destination's place, then creates the temporary.
  // Returns 0 or the DOS error number.
  int Create(const std::string& hostPath);

  // Writes all of `data`, retrying short writes and EINTR. Returns 0 or the
  // DOS error number (101 when the disk cannot take it).
  int Write(const unsigned char* data, std::size_t size);

  // Sets `differs` when a file stands at the destination and its bytes are
  // not those written so far; a missing one differs from nothing, and one
  // this user may not read differs too (OldUnreadable then says so). Returns
  // 0 or the DOS error number of a failed open or read (the temporary stays).
  int DiffersFromOld(bool& differs);
  bool OldUnreadable() const { return oldUnreadable_; }

  // The file that Commit replaces: the destination, or a link's target.
  const std::string& Target() const { return target_; }

  // Gives the temporary the old file's permission bits (and owner, as
  // root), flushes it to disk and closes it. Returns 0 or the DOS error
  // number; on failure the temporary is gone.
  int Finish();

  // The checks of Create once more, on a finished file: the destination may
  // have changed while it was written. Returns 0 or the DOS error number;
  // on failure the temporary is gone.
  int Recheck();

  // Renames the finished temporary over the destination and flushes the
  // directory. Returns 0 or the DOS error number; on failure the temporary
  // is gone and the old file is as it was.
  int Rename();

  // Finish, then Rename.
  int Commit();

  // Puts the file at `oldPath` itself, by rename, in the destination's
  // place instead of the temporary, which is removed: for a file whose bytes
  // cannot be read to be copied. Returns 0 or the DOS error number; on
  // failure both files are as they were.
  int CommitByMoving(const std::string& oldPath);

  // Removes the temporary, if any.
  void Discard();

 private:
  // The failure of a write: the temporary goes, the DOS error comes back.
  // Out of the way of the writes that succeed.
  [[gnu::cold, gnu::noinline]] int WriteFailed(int err);
  int fd_ = -1;
  std::string destination_;  // as given to Create
  std::string target_;
  std::string temporary_;
  bool replacing_ = false;      // an old file stands at target_
  bool oldUnreadable_ = false;  // that file may not be read by this user
  bool scanCurrent_ = false;    // the run's read of the directory was current
  HostFileMode mode_ = 0;       // permission bits the new file gets
  HostFileOwner owner_;
};

// Creates the temporary that a ReplacementFile for `hostPath` would make,
// and removes it at once, without the checks on `hostPath` itself: whether
// a file can be made in that directory at all (access() would say yes to
// root). Returns 0 or the DOS error number.
int ProbeBeside(const std::string& hostPath);

// Walks `hostPath` link by link as a ReplacementFile would. Returns 5 when
// a link of another user in a shared directory stands on the way (the
// reason in LastFailureReason), else 0: a missing entry or any other
// failure on the way is left to the call that uses the path.
int CheckLinksOnTheWay(const std::string& hostPath);

// Removes every temporary of a ReplacementFile not yet renamed or
// discarded, if this process made them. Safe to call from a signal handler.
void DiscardPendingTemporary();

// Blocks every signal that would end the process, faults aside, for the
// rest of its life: once files have begun to go into place, the run ends
// reporting them as they are, never as if a signal had stopped it first.
void HoldStopSignals();

// Undoes HoldStopSignals: for tests, which go on after a run's files have
// gone into place.
void ReleaseStopSignals();

}  // namespace rux
