#pragma once

#include "common/converter_front_end.h"

namespace rux {

// Compiles the listing that the front end found into "PCBTEXT" in the
// current directory: skips the header, then writes one record per line for
// all RecordCount records, with the progress messages on standard output.
// The listing is read as UTF-8 when it begins with the byte order mark or
// when `forceUtf8` is set; after the progress messages come a note when its
// lines ended in LF, and the warnings about what could not be read as code
// page 437. Refuses a listing that is "PCBTEXT" itself; any file failure
// stops the program with the run-time error report.
void CompileListing(const FoundSource& source, bool forceUtf8 = false);

}  // namespace rux
