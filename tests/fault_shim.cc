// Preloaded into a program under test: makes chosen libc calls fail, so
// that tests reach the failures a healthy machine never shows.
//
//   RUX_SHIM_EINTR=mkostemp,fsync,...   each named call fails once with EINTR
//   RUX_SHIM_FAIL=readdir:5,...         each named call fails every time
//                                       with that errno
//   RUX_SHIM_PATH=TEXT                  only calls on a path that holds TEXT
//                                       (and calls on a descriptor) fail
//   RUX_SHIM_LOG=FILE                   one line "name errno" per failure made
//   RUX_SHIM_GATE=FILE:OFFSET:FIFO[:N]  reads of the regular file FILE stop
//                                       at byte OFFSET, once, until a byte or
//                                       the end comes from FIFO: a file read
//                                       as slowly as the test lets it; the
//                                       first N reads through FILE from its
//                                       start pass the gate freely
//
// Calls: stat, lstat, opendir, readdir, mkostemp, fsync, fchmod, rename,
// readlink, read. No allocation: the programs may call these from anywhere.

// The shim defines these calls itself, so the fortified wrappers that the
// hardened builds put in the headers must stay out.
#undef _FORTIFY_SOURCE

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

enum Call { Stat, Lstat, Opendir, Readdir, Mkostemp, Fsync, Fchmod, Rename, Readlink, CallCount };
const char* const Names[CallCount] = {"stat",  "lstat",  "opendir", "readdir", "mkostemp",
                                      "fsync", "fchmod", "rename",  "readlink"};
bool interruptedOnce[CallCount];

// True when `name` stands in the comma-separated `list`; `value` gets what
// follows "name:" there, if anything.
bool Listed(const char* list, const char* name, int* value) {
  if (list == nullptr) return false;
  const size_t length = strlen(name);
  for (const char* p = list; *p != '\0';) {
    const char* end = strchr(p, ',');
    if (end == nullptr) end = p + strlen(p);
    if (static_cast<size_t>(end - p) >= length && strncmp(p, name, length) == 0 &&
        (p + length == end || p[length] == ':')) {
      if (value != nullptr && p[length] == ':') *value = atoi(p + length + 1);
      return true;
    }
    p = *end == ',' ? end + 1 : end;
  }
  return false;
}

void Log(Call call, int err) {
  const char* path = getenv("RUX_SHIM_LOG");
  if (path == nullptr) return;
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char line[64];
  int n = snprintf(line, sizeof line, "%s %d\n", Names[call], err);
  if (n > 0 && write(fd, line, static_cast<size_t>(n)) < 0) {
  }
  close(fd);
}

// The errno this call must fail with now, or 0 to let it through.
int Injected(Call call, const char* path = nullptr) {
  const char* only = getenv("RUX_SHIM_PATH");
  if (path != nullptr && only != nullptr && strstr(path, only) == nullptr) return 0;
  int err = 0;
  if (Listed(getenv("RUX_SHIM_FAIL"), Names[call], &err) && err != 0) {
    Log(call, err);
    return err;
  }
  if (!interruptedOnce[call] && Listed(getenv("RUX_SHIM_EINTR"), Names[call], nullptr)) {
    interruptedOnce[call] = true;
    Log(call, EINTR);
    return EINTR;
  }
  return 0;
}

// The definition that `self`, one of ours, hides: looked up by our own
// symbol's name, which is not always the call's. With 64-bit offsets and times
// on a 32-bit target the headers bind several of these calls, and so our
// definitions, to other symbols (readdir64, __stat64_time64); the plain name
// is the old call with the narrow structures.
template <typename F>
F Next(F self) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(self), &info) == 0 || info.dli_sname == nullptr)
    return nullptr;
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, info.dli_sname));
}

// The gate of RUX_SHIM_GATE, taken apart once; passed when it has let the
// reads on.
struct Gate {
  bool set = false;
  bool passed = false;
  char file[PATH_MAX] = {};
  off_t offset = 0;
  char fifo[PATH_MAX] = {};
  long freePasses = 0;   // reads through the file still let by
  bool passing = false;  // one of them is past the offset
};

Gate& TheGate() {
  static Gate gate;
  static bool read = false;
  if (read) return gate;
  read = true;
  const char* text = getenv("RUX_SHIM_GATE");
  const char* first = text == nullptr ? nullptr : strchr(text, ':');
  const char* second = first == nullptr ? nullptr : strchr(first + 1, ':');
  const char* third = second == nullptr ? nullptr : strchr(second + 1, ':');
  const size_t fifoLength = third == nullptr ? (second == nullptr ? 0 : strlen(second + 1))
                                             : static_cast<size_t>(third - second - 1);
  if (second == nullptr || static_cast<size_t>(first - text) >= sizeof gate.file ||
      fifoLength >= sizeof gate.fifo)
    return gate;
  memcpy(gate.file, text, static_cast<size_t>(first - text));
  gate.offset = atoll(first + 1);
  memcpy(gate.fifo, second + 1, fifoLength);
  if (third != nullptr) gate.freePasses = atol(third + 1);
  gate.set = true;
  return gate;
}

bool IsGatedFile(int fd, const Gate& gate) {
  struct stat at, file;
  return fstat(fd, &at) == 0 && S_ISREG(at.st_mode) && stat(gate.file, &file) == 0 &&
         at.st_dev == file.st_dev && at.st_ino == file.st_ino;
}

}  // namespace

extern "C" {

int stat(const char* path, struct stat* st) {
  static auto next = Next(&stat);
  if (int err = Injected(Stat, path)) return errno = err, -1;
  return next(path, st);
}

int lstat(const char* path, struct stat* st) {
  static auto next = Next(&lstat);
  if (int err = Injected(Lstat, path)) return errno = err, -1;
  return next(path, st);
}

DIR* opendir(const char* path) {
  static auto next = Next(&opendir);
  if (int err = Injected(Opendir, path)) return errno = err, nullptr;
  return next(path);
}

struct dirent* readdir(DIR* dir) {
  static auto next = Next(&readdir);
  if (int err = Injected(Readdir)) return errno = err, nullptr;
  return next(dir);
}

int mkostemp(char* pattern, int flags) {
  static auto next = Next(&mkostemp);
  if (int err = Injected(Mkostemp, pattern)) return errno = err, -1;
  return next(pattern, flags);
}

int fsync(int fd) {
  static auto next = Next(&fsync);
  if (int err = Injected(Fsync)) return errno = err, -1;
  return next(fd);
}

int fchmod(int fd, mode_t mode) {
  static auto next = Next(&fchmod);
  if (int err = Injected(Fchmod)) return errno = err, -1;
  return next(fd, mode);
}

int rename(const char* from, const char* to) {
  static auto next = Next(&rename);
  if (int err = Injected(Rename, to)) return errno = err, -1;
  return next(from, to);
}

ssize_t readlink(const char* path, char* buffer, size_t size) {
  static auto next = Next(&readlink);
  if (int err = Injected(Readlink, path)) return errno = err, -1;
  return next(path, buffer, size);
}

ssize_t read(int fd, void* buffer, size_t size) {
  static auto next = Next(&read);
  Gate& gate = TheGate();
  if (!gate.set || gate.passed || !IsGatedFile(fd, gate)) return next(fd, buffer, size);
  const off_t at = lseek(fd, 0, SEEK_CUR);
  if (at == 0) gate.passing = false;
  if (gate.passing) return next(fd, buffer, size);
  if (at >= gate.offset && gate.freePasses > 0) {
    --gate.freePasses;
    gate.passing = true;
    return next(fd, buffer, size);
  }
  if (at < gate.offset) {
    // A read that would cross the gate stops at it, as a FIFO's would.
    const auto room = static_cast<size_t>(gate.offset - at);
    return next(fd, buffer, size < room ? size : room);
  }
  gate.passed = true;
  // Opened without waiting for a writer: once the test has let go, the
  // read finds the end at once.
  const int wait = open(gate.fifo, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (wait >= 0 && fcntl(wait, F_SETFL, 0) == 0) {
    char byte;
    while (next(wait, &byte, 1) < 0 && errno == EINTR) {
    }
  }
  if (wait >= 0) close(wait);
  return next(fd, buffer, size);
}

}  // extern "C"
