#pragma once

#include "common/converter_front_end.h"

namespace rux {

// Compiles the listing that the front end found into "PCBTEXT" in the
// current directory: skips the header, then writes one record per line for
// all RecordCount records, with the progress messages on standard output.
// Refuses a listing that is "PCBTEXT" itself; any file failure stops the
// program with the run-time error report.
void CompileListing(const FoundSource& source);

}  // namespace rux
