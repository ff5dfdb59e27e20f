#pragma once

#include <string>

#include "platform/host_file.h"

namespace rux {

// Windows error codes (GetLastError) as the programs report them.

// The DOS error number (a RunError) for a failed Windows call during `op`:
// the number that the POSIX host gives for the same situation.
int DosNumberFor(unsigned long code, FileOp op);

// The system's own text for `code` in UTF-8, without the line end.
std::string SystemMessage(unsigned long code);

// The C runtime's errno value for `code`, for the calls of this layer
// whose contract is an errno, and the way back, for the errno values that
// reach the file layer.
int ErrnoFor(unsigned long code);
unsigned long CodeForErrno(int err);

}  // namespace rux
