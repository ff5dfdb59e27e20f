#pragma once

#include <string>
#include <string_view>

namespace rux {

// Lines for the user on standard error, in the host's usual form, beside the
// output that the programs keep byte for byte on standard output.

// The program name that starts each line ("ruxc"); set once at start.
void SetProgramName(std::string_view name);
std::string_view ProgramName();

// A host path as the lines show it: from the root when it is relative and
// the current directory is known ("." is that directory), with its control
// bytes escaped in the shell's form (the directory is a name from outside
// too).
std::string ShownPath(std::string_view hostPath);

// Writes `text` on standard error as it is. Standard error may be closed or
// a full pipe: a text that cannot be written is dropped, never a reason to
// stop.
void WriteStandardError(std::string_view text);

// "<program>: <text>" and LF.
void Diagnose(std::string_view text);

}  // namespace rux
