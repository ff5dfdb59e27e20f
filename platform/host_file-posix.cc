#include "platform/host_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos_name.h"
#include "platform/exit_codes.h"
#include "platform/host_path.h"

namespace rux {

namespace {

// Links followed when resolving a destination before giving up (ELOOP).
constexpr int MaxLinkDepth = 40;
static_assert(sizeof(mode_t) <= sizeof(HostFileMode) && sizeof(uid_t) <= sizeof(std::uint32_t) &&
              sizeof(gid_t) <= sizeof(std::uint32_t));

constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t NewFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
constexpr mode_t PermissionBits = 07777;

// The live temporaries of this process, where a signal handler can reach
// them without allocating: the list changes only while every signal is
// blocked, so a handler never sees it half-changed. The owner is the process
// that made them (a forked child must not remove its parent's files); 0 once
// they have been removed at a signal.
std::vector<std::string> pendingTemporaries;
volatile std::sig_atomic_t pendingOwner = 0;

// The last failure this layer reported, for LastFailureReason.
int lastErrno = 0;
const char* lastRule = nullptr;
std::string lastDirectory;

int Refuse(int dosError, const char* rule) {
  lastErrno = 0;
  lastRule = rule;
  lastDirectory.clear();
  return dosError;
}

// stat, retried when interrupted; 0 or errno.
int StatRetrying(const std::string& path, struct stat& st) {
  for (;;) {
    if (stat(path.c_str(), &st) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int LstatRetrying(const std::string& path, struct stat& st) {
  for (;;) {
    if (lstat(path.c_str(), &st) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int RenameRetrying(const std::string& from, const std::string& to) {
  for (;;) {
    if (rename(from.c_str(), to.c_str()) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int FsyncRetrying(int fd) {
  for (;;) {
    if (fsync(fd) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

// Every signal waits while it lives: a change of a file and the change of
// the list that notes it happen together or not at all.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous_);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

// Call with signals held.
void RecordPendingTemporary(const std::string& path) {
  // Entries a signal-time cleanup has removed are gone from the disk.
  if (pendingOwner != getpid()) pendingTemporaries.clear();
  pendingTemporaries.push_back(path);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  pendingOwner = getpid();
}

// Call with signals held.
void ForgetPendingTemporary(const std::string& path) {
  const auto found = std::find(pendingTemporaries.begin(), pendingTemporaries.end(), path);
  if (found != pendingTemporaries.end()) pendingTemporaries.erase(found);
  if (pendingTemporaries.empty()) pendingOwner = 0;
}

// The temporary off the disk and off the list, together.
void RemoveTemporary(const std::string& path) {
  const SignalsHeld held;
  unlink(path.c_str());
  ForgetPendingTemporary(path);
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return StatRetrying(path, st) == 0 && S_ISDIR(st.st_mode);
}

// A sticky directory that everyone may write to: others can plant entries
// there that we must not follow or replace.
bool IsSharedDirectory(const struct stat& directory) {
  return (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
}

// True when an entry of `owner` in `directory` (a shared one) may be used:
// it is ours or the directory owner's.
bool TrustedOwner(uid_t owner, const std::string& directory) {
  struct stat st;
  if (StatRetrying(directory, st) != 0 || !IsSharedDirectory(st)) return true;
  return owner == geteuid() || owner == st.st_uid;
}

// The directory above `path`, a path without links ("" is the current one).
std::string ParentOf(const std::string& path) {
  if (path.empty()) return "..";
  if (path == "/") return path;
  const std::size_t slash = path.rfind('/');
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  if (last == "..") return path + "/..";
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Puts the components of `path` in front of those still to be walked.
void PushComponents(std::string_view path, std::vector<std::string>& pending) {
  std::vector<std::string> components;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view component = path.substr(0, slash);
    if (!component.empty()) components.emplace_back(component);
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
  }
  pending.insert(pending.end(), components.rbegin(), components.rend());
}

// How a walk to the file that a write would reach ended: at `target` (which
// need not exist yet), at an errno value, or at the rule that refused.
struct Walk {
  int err = 0;
  const char* refusal = nullptr;
  std::string target;
};

// Walks `path` one component at a time as the kernel would, following every
// symbolic link on the way ourselves, so that the rule for shared
// directories holds for each of them whatever the kernel's own settings.
// Without a link on the way the target is `path` as given.
Walk WalkToTarget(const std::string& path) {
  Walk walk;
  if (path.empty()) {
    walk.err = ENOENT;
    return walk;
  }
  std::vector<std::string> pending;  // the next component last
  PushComponents(path, pending);
  std::string at = path.front() == '/' ? "/" : "";
  bool linked = false;
  int links = 0;
  while (!pending.empty()) {
    const std::string name = std::move(pending.back());
    pending.pop_back();
    if (name == ".") continue;
    if (name == "..") {
      at = ParentOf(at);
      continue;
    }
    const std::string next = JoinHostPath(at, name);
    struct stat st;
    if (int err = LstatRetrying(next, st)) {
      // Only the last component may be missing: it is the file to be made.
      if (err != ENOENT || !pending.empty()) {
        walk.err = err;
        return walk;
      }
      at = next;
      break;
    }
    if (!S_ISLNK(st.st_mode)) {
      at = next;
      continue;
    }
    if (++links > MaxLinkDepth) {
      walk.err = ELOOP;
      return walk;
    }
    if (!TrustedOwner(st.st_uid, at.empty() ? "." : at)) {
      walk.refusal = "a link of another user in a shared directory";
      return walk;
    }
    char link[PATH_MAX];
    ssize_t length;
    do {
      length = readlink(next.c_str(), link, sizeof link - 1);
    } while (length < 0 && errno == EINTR);
    if (length <= 0) {
      walk.err = length < 0 ? errno : ENOENT;
      return walk;
    }
    linked = true;
    if (link[0] == '/') at = "/";
    PushComponents(std::string_view(link, static_cast<std::size_t>(length)), pending);
  }
  walk.target = linked ? (at.empty() ? "." : at) : path;
  return walk;
}

mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// A write beyond the file size limit must fail with EFBIG, not kill us.
void IgnoreFileSizeSignal() {
  static bool done = false;
  if (done) return;
  done = true;
  struct sigaction action = {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGXFSZ, &action, nullptr);
}

void SyncDirectory(const std::string& directory) {
  int fd;
  do {
    fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return;
  // The new file is complete and in place by now; a directory that cannot
  // be synced only weakens durability across a power loss, so the run still
  // counts as a success.
  FsyncRetrying(fd);
  close(fd);
}

}  // namespace

std::string LastFailureReason() {
  if (lastRule != nullptr) return lastRule;
  if (lastErrno == 0) return {};
  return std::strerror(lastErrno);
}

std::string LastRefusal() { return lastRule != nullptr ? lastRule : ""; }

std::string LastFailureDirectory() { return lastDirectory; }

int DosError(int err, FileOp op, const std::string& hostPath) {
  lastErrno = err;
  lastRule = nullptr;
  lastDirectory.clear();
  switch (err) {
    case ENOENT:
      // Creating a file never misses its final component: the directory is
      // gone, even when a stale "." still looks like one.
      if (op == FileOp::Create) return Number(RunError::PathNotFound);
      return IsDirectory(DirectoryOf(hostPath)) ? Number(RunError::FileNotFound)
                                                : Number(RunError::PathNotFound);
    case ENOTDIR:
      return Number(RunError::PathNotFound);
    case EMFILE:
    case ENFILE:
      return Number(RunError::TooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EISDIR:
      return Number(RunError::AccessDenied);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Number(RunError::DiskFull);
    case EROFS:
      return Number(RunError::WriteProtected);
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return Number(RunError::DriveNotReady);
    case EIO:
      if (op == FileOp::Write || op == FileOp::Close) return Number(RunError::WriteFault);
      if (op == FileOp::Read) return Number(RunError::ReadFault);
      return Number(RunError::GeneralFailure);
    default:
      return Number(RunError::GeneralFailure);
  }
}

namespace {

int OpenForReading(const std::string& hostPath, bool regularOnly, int& fd) {
  int opened;
  do {
    opened = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) return DosError(errno, FileOp::Open, hostPath);
  struct stat st;
  if (fstat(opened, &st) != 0) {
    int error = DosError(errno, FileOp::Open, hostPath);
    close(opened);
    return error;
  }
  if (S_ISDIR(st.st_mode)) {
    close(opened);
    return Refuse(Number(RunError::AccessDenied), "a directory, not a file");
  }
  if (regularOnly && !S_ISREG(st.st_mode)) {
    close(opened);
    return Refuse(Number(RunError::AccessDenied), "not a regular file");
  }
  // Reads of a regular file never wait; the flag goes all the same, so that
  // the descriptor reads as any other.
  if (regularOnly && fcntl(opened, F_SETFL, fcntl(opened, F_GETFL) & ~O_NONBLOCK) != 0) {
    const int error = DosError(errno, FileOp::Open, hostPath);
    close(opened);
    return error;
  }
  fd = opened;
  return 0;
}

}  // namespace

int OpenHostSource(const std::string& hostPath, int& fd) {
  return OpenForReading(hostPath, false, fd);
}

int OpenRegularHostFile(const std::string& hostPath, int& fd) {
  return OpenForReading(hostPath, true, fd);
}

namespace {

// Out of the way of the reads that succeed, which are nearly all.
[[gnu::cold, gnu::noinline]] int ReadError(int err) { return DosError(err, FileOp::Read, ""); }

}  // namespace

HostRead ReadHost(int fd, unsigned char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = read(fd, buffer, size);
    if (n >= 0) return {static_cast<std::size_t>(n), 0};
    if (errno != EINTR) return {0, ReadError(errno)};
  }
}

std::optional<std::uint64_t> HostFileSize(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::time_t> HostModificationTime(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return std::nullopt;
  return st.st_mtime;
}

std::optional<std::uint64_t> HostBytesAfterOffset(int fd) {
  const std::optional<std::uint64_t> size = HostFileSize(fd);
  if (!size) return std::nullopt;
  const off_t at = lseek(fd, 0, SEEK_CUR);
  if (at < 0) return std::nullopt;
  const auto offset = static_cast<std::uint64_t>(at);
  return *size > offset ? *size - offset : 0;
}

int CloseHost(int fd) {
  // After EINTR the descriptor is gone on this host; retrying could close
  // someone else's.
  if (close(fd) != 0 && errno != EINTR) return DosError(errno, FileOp::Close, "");
  return 0;
}

bool IsHostFile(const std::string& hostPath) {
  struct stat st;
  return StatRetrying(hostPath, st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsHostDirectory(const std::string& hostPath) { return IsDirectory(hostPath); }

int ProbeHostFile(const std::string& hostPath, bool& isFile) {
  isFile = false;
  struct stat st;
  int err = StatRetrying(hostPath, st);
  if (err == ENOENT || err == ENOTDIR) return 0;
  if (err != 0) return err;
  isFile = !S_ISDIR(st.st_mode);
  return 0;
}

int MakeHostDirectory(const std::string& hostPath) {
  const bool scanCurrent = DirectoryScanCurrent(DirectoryOf(hostPath));
  if (mkdir(hostPath.c_str(), 0777) == 0) {
    if (scanCurrent) AdoptOwnEntry(hostPath);
    return 0;
  }
  const int err = errno;
  if (err == EEXIST && IsDirectory(hostPath)) return 0;
  return err;
}

bool SameHostFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return StatRetrying(a, sa) == 0 && StatRetrying(b, sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

int CheckLinksOnTheWay(const std::string& hostPath) {
  const Walk walk = WalkToTarget(hostPath);
  return walk.refusal != nullptr ? Refuse(Number(RunError::AccessDenied), walk.refusal) : 0;
}

namespace {

// What a destination's checks found: where the new file goes, and the old
// file there, if any.
struct CheckedTarget {
  std::string target;
  bool replacing = false;
  struct stat old = {};
};

// The rules a destination must pass before anything is made for it, or put
// in its place: the link rule on the way, and at the end a read-only file
// (rename would replace one, and root may write anything), a directory, a
// special file or a file of another user in a shared directory. 0 or the
// DOS error number.
int CheckTarget(const std::string& hostPath, CheckedTarget& checked) {
  Walk walk = WalkToTarget(hostPath);
  if (walk.refusal != nullptr) return Refuse(Number(RunError::AccessDenied), walk.refusal);
  if (walk.err != 0) return DosError(walk.err, FileOp::Create, hostPath);
  checked.target = std::move(walk.target);
  const int err = StatRetrying(checked.target, checked.old);
  checked.replacing = err == 0;
  if (!checked.replacing && err != ENOENT) return DosError(err, FileOp::Create, checked.target);
  if (!checked.replacing) return 0;
  const struct stat& old = checked.old;
  if (S_ISDIR(old.st_mode))
    return Refuse(Number(RunError::AccessDenied), "a directory is in the way");
  if (!S_ISREG(old.st_mode)) return Refuse(Number(RunError::AccessDenied), "not a regular file");
  if (!TrustedOwner(old.st_uid, DirectoryOf(checked.target)))
    return Refuse(Number(RunError::AccessDenied), "a file of another user in a shared directory");
  if ((old.st_mode & AnyWriteBit) == 0)
    return Refuse(Number(RunError::AccessDenied), "read-only (no write permission)");
  return 0;
}

// Creates the temporary beside `target`, noted for the signal-time cleanup,
// and sets `pattern` to its path. The descriptor, or -1 with errno set.
int CreateTemporary(const std::string& target, std::string& pattern) {
  const std::string base = DirectoryOf(target) + "/" + HostBaseName(target) + ".rux-XXXXXX";
  int fd;
  int err;
  {
    // No signal may end us between the temporary's creation and its
    // record, or its handler could not remove it.
    const SignalsHeld held;
    do {
      pattern = base;  // a failed attempt may have changed the X's
      fd = mkostemp(pattern.data(), O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    err = errno;
    if (fd >= 0) RecordPendingTemporary(pattern);
  }
  errno = err;
  return fd;
}

}  // namespace

int ProbeBeside(const std::string& hostPath) {
  std::string pattern;
  const int fd = CreateTemporary(hostPath, pattern);
  if (fd < 0) return DosError(errno, FileOp::Create, hostPath);
  close(fd);
  RemoveTemporary(pattern);
  return 0;
}

int ReplacementFile::Create(const std::string& hostPath) {
  Discard();
  IgnoreFileSizeSignal();

  CheckedTarget checked;
  if (int error = CheckTarget(hostPath, checked)) return error;
  const std::string& target = checked.target;

  const bool scanCurrent = DirectoryScanCurrent(DirectoryOf(target));
  std::string pattern;
  const int fd = CreateTemporary(target, pattern);
  if (fd < 0) {
    const int error = DosError(errno, FileOp::Create, target);
    lastDirectory = DirectoryOf(target);
    return error;
  }

  fd_ = fd;
  destination_ = hostPath;
  target_ = target;
  temporary_ = pattern;
  replacing_ = checked.replacing;
  scanCurrent_ = scanCurrent;
  mode_ =
      checked.replacing ? (checked.old.st_mode & PermissionBits) : (NewFileMode & ~CurrentUmask());
  owner_ = {checked.old.st_uid, checked.old.st_gid};
  return 0;
}

int ReplacementFile::Write(const unsigned char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd_, data + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      return WriteFailed(n < 0 ? errno : ENOSPC);
    }
  }
  return 0;
}

int ReplacementFile::WriteFailed(int err) {
  const int error = DosError(err, FileOp::Write, target_);
  Discard();
  return error;
}

int ReplacementFile::DiffersFromOld(bool& differs) {
  differs = false;
  if (!replacing_) return 0;
  // The effective user's own answer: root may read the file anyway.
  if (faccessat(AT_FDCWD, target_.c_str(), R_OK, AT_EACCESS) != 0 && errno == EACCES) {
    differs = oldUnreadable_ = true;
    return 0;
  }
  int old = -1;
  if (int error = OpenRegularHostFile(target_, old)) return error;
  constexpr std::size_t Block = 128;
  unsigned char ours[Block];
  unsigned char theirs[Block];
  int error = 0;
  for (off_t offset = 0; error == 0 && !differs;) {
    ssize_t got;
    while ((got = pread(fd_, ours, Block, offset)) < 0 && errno == EINTR) {
    }
    if (got < 0) {
      error = DosError(errno, FileOp::Read, temporary_);
      break;
    }
    // Reading the old file to its end, however it grew, tells a longer one.
    const HostRead read = ReadHost(old, theirs, got > 0 ? static_cast<std::size_t>(got) : 1);
    error = read.error;
    if (error == 0 && got == 0 && read.got == 0) break;
    const auto size = static_cast<std::size_t>(got);
    differs = error == 0 && (read.got != size || std::memcmp(ours, theirs, size) != 0);
    offset += got;
  }
  close(old);
  return error;
}

int ReplacementFile::Finish() {
  int err = 0;
  if (replacing_ && geteuid() == 0) {
    while (fchown(fd_, owner_.user, owner_.group) != 0 && (err = errno) == EINTR) err = 0;
  }
  if (err == 0) {
    while (fchmod(fd_, mode_) != 0 && (err = errno) == EINTR) err = 0;
  }
  if (err == 0) err = FsyncRetrying(fd_);
  if (err == 0) {
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 && errno != EINTR) err = errno;
  }
  if (err == 0) return 0;
  const int error = DosError(err, FileOp::Close, target_);
  Discard();
  return error;
}

int ReplacementFile::Recheck() {
  CheckedTarget checked;
  if (int error = CheckTarget(destination_, checked)) {
    Discard();
    return error;
  }
  if (checked.target != target_) {
    Discard();
    return Refuse(Number(RunError::AccessDenied), "the way to it changed while it was written");
  }
  return 0;
}

int ReplacementFile::Rename() {
  int err = 0;
  {
    // The file in place and the list without its temporary come together:
    // a signal between them would report the run failed, or remove a
    // temporary name that is the new file's.
    const SignalsHeld held;
    err = RenameRetrying(temporary_, target_);
    if (err == 0) {
      ForgetPendingTemporary(temporary_);
      temporary_.clear();
    }
  }
  if (err != 0) {
    const int error = DosError(err, FileOp::Close, target_);
    Discard();
    return error;
  }
  if (scanCurrent_) AdoptOwnEntry(target_);
  SyncDirectory(DirectoryOf(target_));
  return 0;
}

int ReplacementFile::CommitByMoving(const std::string& oldPath) {
  const int err = RenameRetrying(oldPath, target_);
  Discard();
  if (err != 0) return DosError(err, FileOp::Close, target_);
  if (scanCurrent_) AdoptOwnEntry(target_);
  SyncDirectory(DirectoryOf(target_));
  return 0;
}

void ReplacementFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (temporary_.empty()) return;
  RemoveTemporary(temporary_);
  temporary_.clear();
}

void DiscardPendingTemporary() {
  if (pendingOwner == 0 || pendingOwner != getpid()) return;
  pendingOwner = 0;
  for (const std::string& path : pendingTemporaries) unlink(path.c_str());
}

namespace {

// Every signal but the faults, which must still end the process, and the
// terminal's stops, which are only a pause.
sigset_t HeldSignals() {
  sigset_t stops;
  sigfillset(&stops);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGCHLD})
    sigdelset(&stops, fault);
  return stops;
}

}  // namespace

void HoldStopSignals() {
  const sigset_t stops = HeldSignals();
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
}

void ReleaseStopSignals() {
  const sigset_t stops = HeldSignals();
  pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

}  // namespace rux
