#include "platform/dos_name.h"

#include <windows.h>

#include <vector>

#include "platform/wide_text-win32.h"

namespace rux {

namespace {

// Windows names are DOS names already: the drive letter is the drive, and
// the file system matches names ignoring case itself. Mapping only takes
// the name apart and puts it together in the host's own form.
constexpr char HostSeparator = '\\';

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool HasDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' && IsDriveLetter(name[0]);
}

// "." and ".." keep their meaning; "NAME." is "NAME"; a component of dots
// alone beyond those two names nothing.
std::optional<std::string> NormalComponent(std::string_view component) {
  if (component == "." || component == "..") return std::string(component);
  const std::size_t end = component.find_last_not_of('.');
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(component.substr(0, end + 1));
}

// A DOS name taken apart: the drive and root it starts at ("C:", "\",
// "C:\" or nothing) and its components as written.
struct ParsedName {
  std::string base;
  std::vector<std::string_view> components;
};

ParsedName Parse(std::string_view name) {
  ParsedName parsed;
  if (HasDrive(name)) {
    parsed.base = std::string(name.substr(0, 2));
    name.remove_prefix(2);
  }
  if (!name.empty() && IsSeparator(name.front())) parsed.base.push_back(HostSeparator);
  while (!name.empty()) {
    std::size_t end = 0;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    if (end > 0) parsed.components.push_back(name.substr(0, end));
    name.remove_prefix(end < name.size() ? end + 1 : end);
  }
  return parsed;
}

std::string Join(const std::string& base, std::string_view name) {
  if (base.empty()) return std::string(name);
  if (base.back() == HostSeparator || base.back() == ':') return base + std::string(name);
  return base + HostSeparator + std::string(name);
}

}  // namespace

MappedName MapDosName(std::string_view dosName, std::size_t nameLimit) {
  MappedName result;
  result.dosName = std::string(dosName);
  result.nameLimit = nameLimit;
  const ParsedName parsed = Parse(dosName);

  std::string asWritten = parsed.base;
  for (std::string_view component : parsed.components) asWritten = Join(asWritten, component);
  result.hostPath = asWritten;
  if (dosName.empty()) return result;  // Unnamed
  if (dosName.size() > nameLimit) {
    result.outcome = MapOutcome::TooLong;
    return result;
  }
  // Bytes that are not UTF-8 have no UTF-16 form: no Windows name.
  if (!WideFromUtf8(dosName)) return result;  // Unnamed

  std::string path = parsed.base;
  for (std::string_view written : parsed.components) {
    const std::optional<std::string> component = NormalComponent(written);
    if (!component) return result;  // Unnamed
    path = Join(path, *component);
  }
  result.outcome = MapOutcome::Mapped;
  result.hostPath = path.empty() ? "." : path;
  return result;
}

std::optional<std::string> ResolveDosName(std::string_view dosName) {
  MappedName mapped = MapDosName(dosName);
  if (mapped.outcome != MapOutcome::Mapped) return std::nullopt;
  return std::move(mapped.hostPath);
}

std::optional<std::string> AbsoluteHostPath(std::string_view dosName) {
  const std::optional<std::string> host = ResolveDosName(dosName);
  if (!host) return std::nullopt;
  const std::optional<std::wstring> wide = WideFromUtf8(*host);
  if (!wide) return std::nullopt;
  DWORD length = GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
  if (length == 0) return std::nullopt;
  std::wstring full(length, L'\0');
  length = GetFullPathNameW(wide->c_str(), length, full.data(), nullptr);
  if (length == 0 || length >= full.size()) return std::nullopt;
  full.resize(length);
  return Utf8FromWide(full);
}

// The file system matches case itself: no directory is ever read.
void ExpectDosName(std::string_view) {}

std::string UnsetDriveVariable(std::string_view) { return {}; }

bool DirectoryScanCurrent(const std::string&) { return false; }

void AdoptOwnEntry(const std::string&) {}

void ForgetDirectoryScans() {}

std::size_t DirectoryScanCount() { return 0; }

}  // namespace rux
