#include "platform/dos_name.h"

#include <windows.h>

#include "platform/dos_name_parts.h"
#include "platform/host_path-win32.h"
#include "platform/host_path.h"
#include "platform/wide_text-win32.h"

namespace rux {

// Windows paths are DOS names already: the drive letter is the drive, and
// the file system matches names ignoring case itself. Mapping only takes
// the name apart and puts it together in the host's own form.

MappedName MapDosName(std::string_view dosName, std::size_t nameLimit) {
  MappedName result;
  result.dosName = std::string(dosName);
  result.nameLimit = nameLimit;
  // Where the name starts: "C:", "\", "C:\" or the current directory.
  std::string base;
  std::string_view rest = dosName;
  if (HasDosDrive(rest)) {
    base = std::string(rest.substr(0, 2));
    rest.remove_prefix(2);
  }
  if (!rest.empty() && IsDosSeparator(rest.front())) base.push_back('\\');
  const std::vector<std::string_view> components = DosComponents(rest);

  std::string asWritten = base;
  for (std::string_view component : components) asWritten = JoinHostPath(asWritten, component);
  result.hostPath = asWritten;
  if (dosName.empty()) return result;  // Unnamed
  if (dosName.size() > nameLimit) {
    result.outcome = MapOutcome::TooLong;
    return result;
  }
  // Bytes that are not UTF-8 have no UTF-16 form: no Windows name.
  if (!WideFromUtf8(dosName)) return result;  // Unnamed

  std::string path = base;
  for (std::string_view written : components) {
    const std::optional<std::string> component = NormalComponent(written);
    if (!component) return result;  // Unnamed
    path = JoinHostPath(path, *component);
  }
  result.outcome = MapOutcome::Mapped;
  result.hostPath = path.empty() ? "." : path;
  return result;
}

std::optional<std::string> AbsoluteHostPath(std::string_view dosName) {
  const std::optional<std::string> host = ResolveDosName(dosName);
  if (!host) return std::nullopt;
  const std::optional<std::wstring> wide = WideFromUtf8(*host);
  if (!wide) return std::nullopt;
  return FullPathOf(wide->c_str());
}

// The file system matches case itself: no directory is ever read.
void ExpectDosName(std::string_view) {}

std::string UnsetDriveVariable(std::string_view) { return {}; }

bool DirectoryScanCurrent(const std::string&) { return false; }

void AdoptOwnEntry(const std::string&) {}

void ForgetDirectoryScans() {}

std::size_t DirectoryScanCount() { return 0; }

}  // namespace rux
