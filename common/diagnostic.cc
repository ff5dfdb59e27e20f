/*
 * Builds the program's lines for standard error and the form in which they show host paths.
 * Diagnose puts the shared program name in front and passes the whole line on in one call.
 */
#include "common/diagnostic.h"

#include <optional>
#include <string>

#include "common/escaped_text.h"
#include "platform/host_path.h"
#include "platform/standard_streams.h"

namespace rux {

namespace {

std::string programName = "rux";

std::string FromRoot(std::string_view hostPath) {
  if (hostPath.empty()) return {};
  // Without a rooted form the path is shown as it was given.
  return HostPathFromRoot(hostPath).value_or(std::string(hostPath));
}

}  // namespace

void WriteStandardError(std::string_view text) { WriteWhole(StandardError, text); }

void SetProgramName(std::string_view name) { programName = name; }

std::string_view ProgramName() { return programName; }

void Diagnose(std::string_view text) {
  WriteStandardError(programName + ": " + std::string(text) + "\n");
}

std::string ShownPath(std::string_view hostPath) {
  return Escaped(FromRoot(hostPath), EscapeStyle::Shell);
}

}  // namespace rux
