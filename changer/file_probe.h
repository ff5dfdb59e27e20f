#pragma once

#include <string_view>

#include "common/text_file.h"

namespace rux {

// Tries to open the file a DOS name resolves to for reading and closes it
// again at once. Missing when it is not there (or the name names no file);
// Failed, with `error` set to the DOS error number, when it is there but
// cannot be opened, or when that cannot be told.
ProbeOutcome ProbeOpen(std::string_view dosName, int& error);

}  // namespace rux
