#include "common/diagnostic.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace rux {

namespace {

std::string programName = "rux";

}  // namespace

void WriteStandardError(std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void SetProgramName(std::string_view name) { programName = name; }

std::string_view ProgramName() { return programName; }

void Diagnose(std::string_view text) {
  WriteStandardError(programName + ": " + std::string(text) + "\n");
}

std::string ShownPath(std::string_view hostPath) {
  std::string shown(hostPath);
  if (shown.empty() || shown.front() == '/') return shown;
  char directory[PATH_MAX];
  if (getcwd(directory, sizeof directory) == nullptr) return shown;
  if (shown == ".") return directory;
  std::string prefix = directory;
  if (prefix.back() != '/') prefix.push_back('/');
  return prefix + shown;
}

}  // namespace rux
