#include "platform/host_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/exit_codes.h"
#include "platform/handle_write-win32.h"
#include "platform/wide_text-win32.h"
#include "platform/windows_error-win32.h"

namespace rux {

namespace {

// Others may read, write, rename and delete a file while we read it: a
// source never stands in the way of its own replacement.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A temporary may be read while it is written, and removed while it is
// open (the Ctrl-C cleanup runs beside the thread that writes it).
constexpr DWORD ShareTemporary = FILE_SHARE_READ | FILE_SHARE_DELETE;
constexpr DWORD ReplaceFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
// The attributes that a new file takes over from the one it replaces.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// Names tried for a temporary before giving up.
constexpr int TemporaryAttempts = 100;
// Windows counts file times in 100 ns steps from 1601; time_t in seconds
// from 1970.
constexpr std::uint64_t FileTimeSteps = 10000000;
constexpr std::uint64_t FileTimeAt1970 = 116444736000000000;

// The live temporaries of this process. The console's Ctrl-C handler runs
// on a thread of its own: the lock makes a change of a file and the change
// of the list that notes it one step for that thread. Their wide names, so
// that the cleanup needs no conversion.
SRWLOCK pendingLock = SRWLOCK_INIT;
std::vector<std::wstring> pendingTemporaries;

class PendingHeld {
 public:
  PendingHeld() { AcquireSRWLockExclusive(&pendingLock); }
  PendingHeld(const PendingHeld&) = delete;
  PendingHeld& operator=(const PendingHeld&) = delete;
  ~PendingHeld() { ReleaseSRWLockExclusive(&pendingLock); }
};

// The last failure this layer reported, for LastFailureReason: a rule of
// ours, a Windows error code or an errno value.
const char* lastRule = nullptr;
DWORD lastCode = 0;
int lastErrno = 0;
std::string lastDirectory;

void ClearFailure() {
  lastRule = nullptr;
  lastCode = 0;
  lastErrno = 0;
  lastDirectory.clear();
}

int Refuse(int dosError, const char* rule) {
  ClearFailure();
  lastRule = rule;
  return dosError;
}

int Failed(DWORD code, FileOp op) {
  ClearFailure();
  lastCode = code;
  return DosNumberFor(code, op);
}

int LastFailed(FileOp op) { return Failed(GetLastError(), op); }

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The directory part of `path`, as CreateFileW reads it: "C:\" for
// "C:\NAME", "C:" for "C:NAME", "." for a bare name.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  const bool drive = path.size() >= 2 && path[1] == ':';
  if (slash == std::string::npos) return drive ? path.substr(0, 2) : ".";
  if (slash == 0 || (drive && slash == 2)) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

// What a handle says of the file it is open on.
struct FileFacts {
  DWORD attributes = 0;
  DWORD volume = 0;
  std::uint64_t index = 0;
  bool disk = false;  // a file on a disk, not a device or pipe
};

bool FactsOf(HANDLE handle, FileFacts& facts) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return false;
  facts.attributes = info.dwFileAttributes;
  facts.volume = info.dwVolumeSerialNumber;
  facts.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  facts.disk = GetFileType(handle) == FILE_TYPE_DISK;
  return true;
}

// Opens `path` for its attributes only, links followed, directories too.
HANDLE OpenForFacts(const std::wstring& path) {
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The facts of the file at `path`, links followed. 0 or the Windows error.
DWORD Query(const std::string& path, FileFacts& facts) {
  const std::optional<std::wstring> wide = WideFromUtf8(path);
  if (!wide || wide->empty()) return ERROR_INVALID_NAME;
  const HANDLE handle = OpenForFacts(*wide);
  if (handle == INVALID_HANDLE_VALUE) return GetLastError();
  const DWORD code = FactsOf(handle, facts) ? 0 : GetLastError();
  CloseHandle(handle);
  return code;
}

bool IsDirectory(const std::string& path) {
  FileFacts facts;
  return Query(path, facts) == 0 && (facts.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsMiss(DWORD code) { return ErrnoFor(code) == ENOENT || ErrnoFor(code) == ENOTDIR; }

// The path that a link's target has, in the plain form ("C:\DIR\FILE",
// "\\SERVER\SHARE\FILE"). 0 or the Windows error.
DWORD FinalPathOf(const std::wstring& link, std::string& target) {
  const HANDLE handle = OpenForFacts(link);
  if (handle == INVALID_HANDLE_VALUE) return GetLastError();
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, path.data(), MAX_PATH, FILE_NAME_NORMALIZED);
  if (length >= MAX_PATH) {
    path.resize(length);
    length = GetFinalPathNameByHandleW(handle, path.data(), length, FILE_NAME_NORMALIZED);
  }
  const DWORD code = length == 0 ? GetLastError() : 0;
  CloseHandle(handle);
  if (code != 0) return code;
  path.resize(length);
  std::wstring_view plain = path;
  if (plain.starts_with(L"\\\\?\\UNC\\")) {
    plain.remove_prefix(8);
    target = "\\\\" + Utf8FromWide(plain);
    return 0;
  }
  if (plain.starts_with(L"\\\\?\\")) plain.remove_prefix(4);
  target = Utf8FromWide(plain);
  return 0;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  const std::optional<std::wstring> wa = WideFromUtf8(a);
  const std::optional<std::wstring> wb = WideFromUtf8(b);
  return wa && wb && wa->size() <= INT_MAX && wb->size() <= INT_MAX &&
         CompareStringOrdinal(wa->c_str(), static_cast<int>(wa->size()), wb->c_str(),
                              static_cast<int>(wb->size()), TRUE) == CSTR_EQUAL;
}

// Where the existing file at `path` (`wide`) really is: the path itself,
// or a link's target when its last component is a link, which the system
// shows by a final path that is not the directory's own one with the name.
// Links in the directories on the way need nothing: the temporary goes
// beside the file all the same. 0 or the Windows error.
DWORD LinkTarget(const std::string& path, const std::wstring& wide, std::string& target) {
  target = path;
  std::string file;
  std::string directory;
  if (DWORD code = FinalPathOf(wide, file)) return code;
  const std::optional<std::wstring> parent = WideFromUtf8(DirectoryOf(path));
  if (!parent || FinalPathOf(*parent, directory) != 0) return 0;
  const std::size_t slash = path.find_last_of("\\/:");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (directory.empty() || directory.back() != '\\') directory.push_back('\\');
  if (!SameIgnoringCase(directory + name, file)) target = file;
  return 0;
}

// A name for the temporary of `target` that no earlier try used: the
// process and a counter, so that two runs never pick the same one.
std::string TemporaryName(const std::string& target) {
  static unsigned counter = 0;
  constexpr char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  constexpr unsigned Base = sizeof Digits - 1;
  std::uint64_t value = (static_cast<std::uint64_t>(GetCurrentProcessId()) << 20) ^
                        (GetTickCount64() << 8) ^ counter++;
  std::string suffix;
  for (int i = 0; i < 6; ++i, value /= Base) suffix.push_back(Digits[value % Base]);
  return target + ".rux-" + suffix;
}

// Creates the temporary beside `target`, noted for the Ctrl-C cleanup, and
// sets `path` to its name. The descriptor, or -1 with the Windows error in
// `code`.
int CreateTemporary(const std::string& target, std::string& path, DWORD& code) {
  for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
    path = TemporaryName(target);
    const std::optional<std::wstring> wide = WideFromUtf8(path);
    if (!wide) {
      code = ERROR_INVALID_NAME;
      return -1;
    }
    const PendingHeld held;
    const HANDLE handle = CreateFileW(wide->c_str(), GENERIC_READ | GENERIC_WRITE, ShareTemporary,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      code = GetLastError();
      if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) continue;
      return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (fd < 0) {
      CloseHandle(handle);
      DeleteFileW(wide->c_str());
      code = ERROR_TOO_MANY_OPEN_FILES;
      return -1;
    }
    pendingTemporaries.push_back(*wide);
    return fd;
  }
  return -1;  // code: the last name was taken
}

// The temporary off the disk and off the list, together.
void RemoveTemporary(const std::string& path) {
  const std::optional<std::wstring> wide = WideFromUtf8(path);
  if (!wide) return;
  const PendingHeld held;
  DeleteFileW(wide->c_str());
  const auto found = std::find(pendingTemporaries.begin(), pendingTemporaries.end(), *wide);
  if (found != pendingTemporaries.end()) pendingTemporaries.erase(found);
}

// Moves `from` over `to`, replacing it; the temporary leaves the list in the
// same step when it is `from`. 0 or the Windows error.
DWORD MoveOver(const std::string& from, const std::string& to) {
  const std::optional<std::wstring> wideFrom = WideFromUtf8(from);
  const std::optional<std::wstring> wideTo = WideFromUtf8(to);
  if (!wideFrom || !wideTo) return ERROR_INVALID_NAME;
  const PendingHeld held;
  if (!MoveFileExW(wideFrom->c_str(), wideTo->c_str(), ReplaceFlags)) return GetLastError();
  const auto found = std::find(pendingTemporaries.begin(), pendingTemporaries.end(), *wideFrom);
  if (found != pendingTemporaries.end()) pendingTemporaries.erase(found);
  return 0;
}

int OpenForReading(const std::string& hostPath, bool regularOnly, int& fd) {
  const std::optional<std::wstring> wide = WideFromUtf8(hostPath);
  if (!wide || wide->empty()) return Failed(ERROR_INVALID_NAME, FileOp::Open);
  const HANDLE handle = CreateFileW(wide->c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastFailed(FileOp::Open);
  FileFacts facts;
  const char* refusal = nullptr;
  DWORD code = 0;
  if (!FactsOf(handle, facts) && GetFileType(handle) == FILE_TYPE_DISK) {
    code = GetLastError();
  } else if ((facts.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    refusal = "a directory, not a file";
  } else if (regularOnly && !facts.disk) {
    refusal = "not a regular file";
  }
  int opened = -1;
  if (refusal == nullptr && code == 0) {
    opened = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (opened < 0) code = ERROR_TOO_MANY_OPEN_FILES;
  }
  if (opened >= 0) {
    fd = opened;
    return 0;
  }
  CloseHandle(handle);
  return refusal != nullptr ? Refuse(Number(RunError::AccessDenied), refusal)
                            : Failed(code, FileOp::Open);
}

// Out of the way of the reads that succeed, which are nearly all.
[[gnu::cold, gnu::noinline]] int ReadError(DWORD code) { return Failed(code, FileOp::Read); }

}  // namespace

std::string LastFailureReason() {
  if (lastRule != nullptr) return lastRule;
  if (lastCode != 0) return SystemMessage(lastCode);
  if (lastErrno != 0) return std::strerror(lastErrno);
  return {};
}

std::string LastRefusal() { return lastRule != nullptr ? lastRule : ""; }

std::string LastFailureDirectory() { return lastDirectory; }

int DosError(int err, FileOp op, const std::string& hostPath) {
  ClearFailure();
  lastErrno = err;
  // The C runtime says "no such file" for a missing directory too.
  if (err == ENOENT && op != FileOp::Create && !IsDirectory(DirectoryOf(hostPath)))
    return Number(RunError::PathNotFound);
  return DosNumberFor(CodeForErrno(err), op);
}

int OpenHostSource(const std::string& hostPath, int& fd) {
  return OpenForReading(hostPath, false, fd);
}

int OpenRegularHostFile(const std::string& hostPath, int& fd) {
  return OpenForReading(hostPath, true, fd);
}

HostRead ReadHost(int fd, unsigned char* buffer, std::size_t size) {
  const HANDLE handle = HandleOf(fd);
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, INT_MAX));
  DWORD got = 0;
  if (ReadFile(handle, buffer, chunk, &got, nullptr)) return {got, 0};
  const DWORD code = GetLastError();
  // A pipe whose writer has gone has reached its end.
  if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return {0, 0};
  return {0, ReadError(code)};
}

std::optional<std::uint64_t> HostFileSize(int fd) {
  FileFacts facts;
  LARGE_INTEGER size;
  const HANDLE handle = HandleOf(fd);
  if (!FactsOf(handle, facts) || !facts.disk ||
      (facts.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !GetFileSizeEx(handle, &size)) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(size.QuadPart);
}

std::optional<std::time_t> HostModificationTime(int fd) {
  FILETIME written;
  if (!GetFileTime(HandleOf(fd), nullptr, nullptr, &written)) return std::nullopt;
  const std::uint64_t steps =
      (static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
  return static_cast<std::time_t>(
      (static_cast<std::int64_t>(steps) - static_cast<std::int64_t>(FileTimeAt1970)) /
      static_cast<std::int64_t>(FileTimeSteps));
}

std::optional<std::uint64_t> HostBytesAfterOffset(int fd) {
  const std::optional<std::uint64_t> size = HostFileSize(fd);
  if (!size) return std::nullopt;
  LARGE_INTEGER at;
  if (!SetFilePointerEx(HandleOf(fd), LARGE_INTEGER{}, &at, FILE_CURRENT)) return std::nullopt;
  const auto offset = static_cast<std::uint64_t>(at.QuadPart);
  return *size > offset ? *size - offset : 0;
}

int CloseHost(int fd) {
  if (_close(fd) != 0) return DosError(errno, FileOp::Close, "");
  return 0;
}

bool IsHostFile(const std::string& hostPath) {
  FileFacts facts;
  return Query(hostPath, facts) == 0 && (facts.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsHostDirectory(const std::string& hostPath) { return IsDirectory(hostPath); }

int ProbeHostFile(const std::string& hostPath, bool& isFile) {
  isFile = false;
  FileFacts facts;
  const DWORD code = Query(hostPath, facts);
  if (code != 0) return IsMiss(code) ? 0 : ErrnoFor(code);
  isFile = (facts.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  return 0;
}

int MakeHostDirectory(const std::string& hostPath) {
  const std::optional<std::wstring> wide = WideFromUtf8(hostPath);
  if (!wide || wide->empty()) return ENOENT;
  if (CreateDirectoryW(wide->c_str(), nullptr)) return 0;
  const DWORD code = GetLastError();
  if (code == ERROR_ALREADY_EXISTS && IsDirectory(hostPath)) return 0;
  return ErrnoFor(code);
}

bool SameHostFile(const std::string& a, const std::string& b) {
  FileFacts fa, fb;
  return Query(a, fa) == 0 && Query(b, fb) == 0 && fa.volume == fb.volume && fa.index == fb.index;
}

// No directory on Windows lets others plant links for us to follow.
int CheckLinksOnTheWay(const std::string&) { return 0; }

namespace {

// What a destination's checks found: where the new file goes, and the
// attributes of the old file there, if any.
struct CheckedTarget {
  std::string target;
  bool replacing = false;
  DWORD attributes = 0;
};

// The rules a destination must pass before anything is made for it, or put
// in its place: a read-only file (MoveFileExW would not replace one), a
// directory or a device is refused. A destination that is a symbolic link
// is replaced at the link's target, so that the link stays a link. 0 or the
// DOS error number.
int CheckTarget(const std::string& hostPath, CheckedTarget& checked) {
  const std::optional<std::wstring> wide = WideFromUtf8(hostPath);
  if (!wide || wide->empty()) return Failed(ERROR_INVALID_NAME, FileOp::Create);
  const DWORD own = GetFileAttributesW(wide->c_str());
  checked.target = hostPath;
  if (own == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND) return 0;
    return Failed(code, FileOp::Create);
  }
  if ((own & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return Refuse(Number(RunError::AccessDenied), "a directory is in the way");
  if (DWORD code = LinkTarget(hostPath, *wide, checked.target)) {
    // A link whose target is missing: Windows makes no file through it.
    if ((own & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return Failed(code, FileOp::Create);
  }
  FileFacts facts;
  if (DWORD code = Query(checked.target, facts)) return Failed(code, FileOp::Create);
  if ((facts.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return Refuse(Number(RunError::AccessDenied), "a directory is in the way");
  if (!facts.disk) return Refuse(Number(RunError::AccessDenied), "not a regular file");
  if ((facts.attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return Refuse(Number(RunError::AccessDenied), "read-only (no write permission)");
  checked.replacing = true;
  checked.attributes = facts.attributes;
  return 0;
}

}  // namespace

int ProbeBeside(const std::string& hostPath) {
  std::string path;
  DWORD code = 0;
  const int fd = CreateTemporary(hostPath, path, code);
  if (fd < 0) return Failed(code, FileOp::Create);
  _close(fd);
  RemoveTemporary(path);
  return 0;
}

int ReplacementFile::Create(const std::string& hostPath) {
  Discard();
  CheckedTarget checked;
  if (int error = CheckTarget(hostPath, checked)) return error;
  std::string path;
  DWORD code = 0;
  const int fd = CreateTemporary(checked.target, path, code);
  if (fd < 0) {
    const int error = Failed(code, FileOp::Create);
    lastDirectory = DirectoryOf(checked.target);
    return error;
  }
  fd_ = fd;
  destination_ = hostPath;
  target_ = std::move(checked.target);
  temporary_ = std::move(path);
  replacing_ = checked.replacing;
  // The attributes the new file gets: those of the old one that say what
  // the file is to the user, not how it is stored.
  mode_ = checked.attributes & KeptAttributes;
  return 0;
}

int ReplacementFile::Write(const unsigned char* data, std::size_t size) {
  if (DWORD code = WriteAllToHandle(HandleOf(fd_), data, size))
    return WriteFailed(static_cast<int>(code));
  return 0;
}

int ReplacementFile::WriteFailed(int err) {
  const int error = Failed(static_cast<DWORD>(err), FileOp::Write);
  Discard();
  return error;
}

int ReplacementFile::DiffersFromOld(bool& differs) {
  differs = false;
  if (!replacing_) return 0;
  int old = -1;
  if (int error = OpenRegularHostFile(target_, old)) {
    if (lastCode != ERROR_ACCESS_DENIED) return error;
    differs = oldUnreadable_ = true;
    ClearFailure();
    return 0;
  }
  // The temporary is read from its start; its writes go on at the end.
  const HANDLE ours = HandleOf(fd_);
  LARGE_INTEGER end;
  int error = 0;
  if (!SetFilePointerEx(ours, LARGE_INTEGER{}, &end, FILE_CURRENT) ||
      !SetFilePointerEx(ours, LARGE_INTEGER{}, nullptr, FILE_BEGIN)) {
    error = LastFailed(FileOp::Read);
  }
  constexpr std::size_t Block = 128;
  unsigned char mine[Block];
  unsigned char theirs[Block];
  while (error == 0 && !differs) {
    const HostRead got = ReadHost(fd_, mine, Block);
    error = got.error;
    if (error != 0) break;
    // Reading the old file to its end, however it grew, tells a longer one.
    const HostRead read = ReadHost(old, theirs, got.got > 0 ? got.got : 1);
    error = read.error;
    if (error == 0 && got.got == 0 && read.got == 0) break;
    differs = error == 0 && (read.got != got.got || std::memcmp(mine, theirs, got.got) != 0);
  }
  if (!SetFilePointerEx(ours, end, nullptr, FILE_BEGIN) && error == 0) {
    error = LastFailed(FileOp::Read);
  }
  _close(old);
  return error;
}

int ReplacementFile::Finish() {
  DWORD code = FlushFileBuffers(HandleOf(fd_)) ? 0 : GetLastError();
  const int fd = std::exchange(fd_, -1);
  if (_close(fd) != 0 && code == 0) code = ERROR_WRITE_FAULT;
  if (code == 0 && mode_ != 0) {
    const std::optional<std::wstring> wide = WideFromUtf8(temporary_);
    if (!wide || !SetFileAttributesW(wide->c_str(), mode_)) code = GetLastError();
  }
  if (code == 0) return 0;
  const int error = Failed(code, FileOp::Close);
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
  if (DWORD code = MoveOver(temporary_, target_)) {
    const int error = Failed(code, FileOp::Close);
    Discard();
    return error;
  }
  temporary_.clear();
  return 0;
}

int ReplacementFile::CommitByMoving(const std::string& oldPath) {
  const DWORD code = MoveOver(oldPath, target_);
  Discard();
  if (code != 0) return Failed(code, FileOp::Close);
  return 0;
}

void ReplacementFile::Discard() {
  if (fd_ >= 0) _close(fd_);
  fd_ = -1;
  if (temporary_.empty()) return;
  RemoveTemporary(temporary_);
  temporary_.clear();
}

void DiscardPendingTemporary() {
  // From the console's handler thread too: the lock waits for a change in
  // progress, and DeleteFileW on a temporary still open removes it once
  // its handle is closed.
  const PendingHeld held;
  for (const std::wstring& path : pendingTemporaries) DeleteFileW(path.c_str());
  pendingTemporaries.clear();
}

namespace {

// Registered last, so called first: Ctrl-C and Ctrl-Break end nothing any
// more. A closed console ends the process all the same; the wait gives the
// run the time the system allows to finish putting its files in place.
BOOL WINAPI SwallowConsoleEvent(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void HoldStopSignals() { SetConsoleCtrlHandler(SwallowConsoleEvent, TRUE); }

void ReleaseStopSignals() { SetConsoleCtrlHandler(SwallowConsoleEvent, FALSE); }

}  // namespace rux
