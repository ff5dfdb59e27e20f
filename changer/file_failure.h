#pragma once

#include <string>
#include <string_view>

#include "platform/host_file.h"

namespace rux {

// The short reason for a DOS error number ("access denied, error 5").
std::string DosErrorReason(int error);

// Ends the run with the run-time error report of a failure on `dosName`
// that the file layer did not stop at itself (a probe that failed, a name
// that does not fit), and after it one line on standard error: the name, the
// absolute host path it maps to and `reason`.
[[noreturn]] void StopNamingFile(int error, FileOp op, std::string_view dosName,
                                 std::string_view reason);

}  // namespace rux
