#include "platform/dos_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/dos_name_parts.h"
#include "platform/host_path.h"

namespace rux {

namespace {

// Host entry names are at most this long (NAME_MAX).
constexpr std::size_t LongestEntryName = 255;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = AsciiLower(c);
  return folded;
}

bool IsMiss(int err) { return err == ENOENT || err == ENOTDIR; }

// 0 when the entry exists (links not followed), else errno.
int LstatError(const std::string& path) {
  struct stat st;
  for (;;) {
    if (lstat(path.c_str(), &st) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

std::string DriveVariable(char letter) {
  char variable[] = "RUX_DRIVE_X";
  variable[sizeof variable - 2] = AsciiUpper(letter);
  return variable;
}

// The host directory that stands for the root of a drive.
std::string DriveRoot(char letter) {
  const char* root = std::getenv(DriveVariable(letter).c_str());
  return (root != nullptr && *root != '\0') ? root : "/";
}

// A DOS name taken apart: where it starts and its components as written.
struct ParsedName {
  std::string base;
  std::vector<std::string_view> components;
};

ParsedName Parse(std::string_view name) {
  ParsedName parsed;
  if (HasDosDrive(name)) {
    parsed.base = DriveRoot(name[0]);
    name.remove_prefix(2);
  } else if (!name.empty() && IsDosSeparator(name.front())) {
    parsed.base = "/";
  }
  parsed.components = DosComponents(name);
  return parsed;
}

// One read of a directory: for each folded name it was read for, the entry
// that name matches (the first in byte order), if any. Valid while the
// directory is the same one with the same modification time.
struct DirectoryScan {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified = {};
  std::vector<std::string> wanted;  // folded names
  std::unordered_map<std::string, std::string> best;
};

std::unordered_map<std::string, DirectoryScan>& Scans() {
  static std::unordered_map<std::string, DirectoryScan> scans;
  return scans;
}

std::vector<std::string>& ExpectedComponents() {
  static std::vector<std::string> expected;
  return expected;
}

std::size_t scanCount = 0;

int StatRetrying(const std::string& path, struct stat& st) {
  for (;;) {
    if (stat(path.c_str(), &st) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

bool SameDirectory(const DirectoryScan& scan, const struct stat& st) {
  return scan.device == st.st_dev && scan.inode == st.st_ino &&
         scan.modified.tv_sec == st.st_mtim.tv_sec && scan.modified.tv_nsec == st.st_mtim.tv_nsec;
}

// Reads `directory` once, keeping the entries that match `wanted`. Returns 0
// or errno.
int ReadDirectory(const std::string& directory, std::vector<std::string> wanted,
                  DirectoryScan& scan) {
  DIR* dir;
  do {
    dir = opendir(directory.c_str());
  } while (dir == nullptr && errno == EINTR);
  if (dir == nullptr) return errno;
  ++scanCount;
  scan = DirectoryScan{};
  struct stat st;
  if (fstat(dirfd(dir), &st) != 0) {
    int err = errno;
    closedir(dir);
    return err;
  }
  scan.device = st.st_dev;
  scan.inode = st.st_ino;
  scan.modified = st.st_mtim;

  // Most entries differ in length from every wanted name: those cost a
  // strlen and a bit test, with nothing folded or copied.
  std::bitset<LongestEntryName + 1> lengths;
  for (const std::string& name : wanted) {
    if (name.size() <= LongestEntryName) lengths.set(name.size());
  }
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) {
      if (errno == EINTR) continue;
      if (errno != 0) {
        int err = errno;
        closedir(dir);
        return err;
      }
      break;
    }
    std::size_t length = std::strlen(entry->d_name);
    if (length > LongestEntryName || !lengths.test(length)) continue;
    std::string_view name(entry->d_name, length);
    for (const std::string& want : wanted) {
      if (want.size() != length) continue;
      bool same = true;
      for (std::size_t i = 0; i < length && same; ++i) same = AsciiLower(name[i]) == want[i];
      if (!same) continue;
      auto [at, inserted] = scan.best.try_emplace(want, name);
      if (!inserted && name < std::string_view(at->second)) at->second = std::string(name);
    }
  }
  closedir(dir);
  scan.wanted = std::move(wanted);
  return 0;
}

// The entry of `directory` that `component` names ignoring case: the first
// in byte order of names, so the choice never depends on readdir order.
// Returns 0 (with `match` empty on a miss) or errno.
int FindIgnoringCase(const std::string& directory, const std::string& component,
                     std::optional<std::string>& match) {
  match.reset();
  const std::string path = directory.empty() ? "." : directory;
  const std::string folded = Folded(component);
  std::unordered_map<std::string, DirectoryScan>& scans = Scans();

  std::vector<std::string> wanted = ExpectedComponents();
  auto known = scans.find(path);
  if (known != scans.end()) {
    struct stat st;
    if (int err = StatRetrying(path, st)) return IsMiss(err) ? 0 : err;
    const DirectoryScan& scan = known->second;
    if (SameDirectory(scan, st)) {
      if (std::find(scan.wanted.begin(), scan.wanted.end(), folded) != scan.wanted.end()) {
        if (auto hit = scan.best.find(folded); hit != scan.best.end()) match = hit->second;
        return 0;
      }
      // Read again for a name it was not read for, keeping what it was.
      wanted.insert(wanted.end(), scan.wanted.begin(), scan.wanted.end());
    }
  }
  if (std::find(wanted.begin(), wanted.end(), folded) == wanted.end()) wanted.push_back(folded);
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

  DirectoryScan scan;
  if (int err = ReadDirectory(path, std::move(wanted), scan)) {
    scans.erase(path);
    return IsMiss(err) ? 0 : err;
  }
  if (auto hit = scan.best.find(folded); hit != scan.best.end()) match = hit->second;
  scans[path] = std::move(scan);
  return 0;
}

}  // namespace

MappedName MapDosName(std::string_view dosName, std::size_t nameLimit) {
  MappedName result;
  result.dosName = std::string(dosName);
  result.nameLimit = nameLimit;
  ParsedName parsed = Parse(dosName);

  std::string asWritten = parsed.base;
  for (std::string_view component : parsed.components) {
    asWritten = JoinHostPath(asWritten, std::string(component));
  }
  result.hostPath = asWritten;
  if (dosName.empty()) return result;  // Unnamed
  if (dosName.size() > nameLimit) {
    result.outcome = MapOutcome::TooLong;
    return result;
  }

  std::vector<std::string> components;
  for (std::string_view written : parsed.components) {
    std::optional<std::string> component = NormalComponent(written);
    if (!component) return result;  // Unnamed
    components.push_back(std::move(*component));
  }

  auto failed = [&result](int err, const std::string& at) {
    result.outcome = MapOutcome::LookupFailed;
    result.error = err;
    result.failedAt = at;
    return result;
  };

  std::string exact = parsed.base;
  for (const std::string& component : components) exact = JoinHostPath(exact, component);
  result.outcome = MapOutcome::Mapped;
  if (exact.empty()) {
    result.hostPath = ".";
    return result;
  }
  result.hostPath = exact;
  int err = LstatError(exact);
  if (err == 0) return result;
  if (!IsMiss(err)) return failed(err, exact);

  // Something on the way differs in case (or is missing): resolve one
  // component at a time. Once a component matches nothing, the rest cannot
  // exist either and keeps its case.
  std::string path = parsed.base;
  bool missing = false;
  for (const std::string& component : components) {
    std::string candidate = JoinHostPath(path, component);
    if (!missing && component != "." && component != "..") {
      err = LstatError(candidate);
      if (err == ENOENT) {
        std::optional<std::string> match;
        if (int scanErr = FindIgnoringCase(path, component, match)) {
          return failed(scanErr, path.empty() ? "." : path);
        }
        if (match) {
          candidate = JoinHostPath(path, *match);
        } else {
          missing = true;
        }
      } else if (err == ENOTDIR) {
        missing = true;
      } else if (err != 0) {
        return failed(err, candidate);
      }
    }
    path = std::move(candidate);
  }
  result.hostPath = path;
  return result;
}

std::optional<std::string> AbsoluteHostPath(std::string_view dosName) {
  const std::optional<std::string> host = ResolveDosName(dosName);
  if (!host) return std::nullopt;
  std::error_code ignored;
  return std::filesystem::absolute(*host, ignored).lexically_normal().string();
}

void ExpectDosName(std::string_view dosName) {
  std::vector<std::string>& expected = ExpectedComponents();
  for (std::string_view written : Parse(dosName).components) {
    std::optional<std::string> component = NormalComponent(written);
    if (!component || *component == "." || *component == "..") continue;
    std::string folded = Folded(*component);
    if (std::find(expected.begin(), expected.end(), folded) == expected.end()) {
      expected.push_back(std::move(folded));
    }
  }
}

std::string UnsetDriveVariable(std::string_view dosName) {
  if (!HasDosDrive(dosName)) return {};
  std::string variable = DriveVariable(dosName[0]);
  const char* root = std::getenv(variable.c_str());
  return (root != nullptr && *root != '\0') ? std::string() : variable;
}

bool DirectoryScanCurrent(const std::string& directory) {
  auto known = Scans().find(directory);
  if (known == Scans().end()) return false;
  struct stat st;
  return StatRetrying(directory, st) == 0 && SameDirectory(known->second, st);
}

void AdoptOwnEntry(const std::string& hostPath) {
  std::size_t slash = hostPath.rfind('/');
  std::string directory = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : hostPath.substr(0, slash);
  std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
  auto known = Scans().find(directory);
  if (known == Scans().end()) return;
  struct stat st;
  if (StatRetrying(directory, st) != 0) {
    Scans().erase(known);
    return;
  }
  DirectoryScan& scan = known->second;
  scan.device = st.st_dev;
  scan.inode = st.st_ino;
  scan.modified = st.st_mtim;
  const std::string folded = Folded(name);
  if (std::find(scan.wanted.begin(), scan.wanted.end(), folded) == scan.wanted.end()) return;
  auto [at, inserted] = scan.best.try_emplace(folded, name);
  if (!inserted && name < at->second) at->second = name;
}

void ForgetDirectoryScans() { Scans().clear(); }

std::size_t DirectoryScanCount() { return scanCount; }

}  // namespace rux
