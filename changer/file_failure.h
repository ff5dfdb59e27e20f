#pragma once

#include <string>
#include <string_view>

#include "platform/host_file.h"

namespace rux {

// A prompt's reason for asking again, "<opening> (<why>): <name>", cut to
// the row it is shown on; blanks at its end show nothing and are left out.
std::string PromptReason(std::string_view opening, std::string_view why, std::string_view name);

// The short reason for a DOS error number ("access denied, error 5").
std::string DosErrorReason(int error);

// The reason of the probe that has just failed with `error`: the file
// layer's own rule when one refused ("not a regular file, error 5"), else
// DosErrorReason.
std::string ProbeFailureReason(int error);

// Ends the run with the run-time error report of a failure on `dosName`
// that the file layer did not stop at itself (a probe that failed, a name
// that does not fit), and after it one line on standard error: the name, the
// absolute host path it maps to and `reason`.
[[noreturn]] void StopNamingFile(int error, FileOp op, std::string_view dosName,
                                 std::string_view reason);

}  // namespace rux
