#include "common/diagnostic.h"

#include <limits.h>
#include <unistd.h>

#include <string>

#include "common/escaped_text.h"
#include "platform/host_file.h"

namespace rux {

namespace {

std::string programName = "rux";

std::string FromRoot(std::string_view hostPath) {
  std::string shown(hostPath);
  if (shown.empty() || shown.front() == '/') return shown;
  char directory[PATH_MAX];
  if (getcwd(directory, sizeof directory) == nullptr) return shown;
  if (shown == ".") return directory;
  std::string prefix = directory;
  if (prefix.back() != '/') prefix.push_back('/');
  return prefix + shown;
}

}  // namespace

void WriteStandardError(std::string_view text) { WriteWhole(STDERR_FILENO, text); }

void SetProgramName(std::string_view name) { programName = name; }

std::string_view ProgramName() { return programName; }

void Diagnose(std::string_view text) {
  WriteStandardError(programName + ": " + std::string(text) + "\n");
}

std::string ShownPath(std::string_view hostPath) {
  return Escaped(FromRoot(hostPath), EscapeStyle::Shell);
}

}  // namespace rux
