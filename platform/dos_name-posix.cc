#include "platform/dos_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace rux {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDriveLetter(char c) { return AsciiLower(c) >= 'a' && AsciiLower(c) <= 'z'; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool EntryExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// "." and ".." keep their meaning; "NAME." is "NAME"; a component of dots
// alone beyond those two names nothing.
std::optional<std::string> NormalComponent(std::string_view component) {
  if (component == "." || component == "..") return std::string(component);
  std::size_t end = component.find_last_not_of('.');
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(component.substr(0, end + 1));
}

std::string Join(const std::string& base, const std::string& name) {
  if (base.empty()) return name;
  if (base.back() == '/') return base + name;
  return base + "/" + name;
}

// The entry of `directory` that `component` names ignoring case: the first
// in byte order of names, so the choice never depends on readdir order.
std::optional<std::string> FindIgnoringCase(const std::string& directory,
                                            const std::string& component) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (!SameIgnoringCase(name, component)) continue;
    if (!best || name < std::string_view(*best)) best = std::string(name);
  }
  closedir(dir);
  return best;
}

// The host directory that stands for the root of a drive.
std::string DriveRoot(char letter) {
  char variable[] = "RUX_DRIVE_X";
  variable[sizeof variable - 2] = AsciiUpper(letter);
  const char* root = std::getenv(variable);
  return (root != nullptr && *root != '\0') ? root : "/";
}

}  // namespace

std::optional<std::string> ResolveDosName(std::string_view dosName) {
  std::string_view name = dosName.substr(0, DosNameLimit);
  if (name.empty()) return std::nullopt;

  std::string base;
  if (name.size() >= 2 && name[1] == ':' && IsDriveLetter(name[0])) {
    base = DriveRoot(name[0]);
    name.remove_prefix(2);
  } else if (IsSeparator(name.front())) {
    base = "/";
  }

  std::vector<std::string> components;
  while (!name.empty()) {
    std::size_t end = 0;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    if (end > 0) {
      std::optional<std::string> component = NormalComponent(name.substr(0, end));
      if (!component) return std::nullopt;
      components.push_back(std::move(*component));
    }
    name.remove_prefix(end < name.size() ? end + 1 : end);
  }

  std::string exact = base;
  for (const std::string& component : components) exact = Join(exact, component);
  if (exact.empty()) return std::string(".");
  if (EntryExists(exact)) return exact;

  // Something on the way differs in case (or is missing): resolve one
  // component at a time. Once a component matches nothing, the rest cannot
  // exist either and keeps its case.
  std::string path = base;
  bool missing = false;
  for (const std::string& component : components) {
    std::string candidate = Join(path, component);
    if (!missing && component != "." && component != ".." && !EntryExists(candidate)) {
      if (std::optional<std::string> match = FindIgnoringCase(path, component)) {
        candidate = Join(path, *match);
      } else {
        missing = true;
      }
    }
    path = std::move(candidate);
  }
  return path;
}

}  // namespace rux
