#pragma once

#include <cstddef>
#include <string>

#include "common/byte_source.h"
#include "common/converter_front_end.h"

namespace rux {

// Reads the rest of a listing and counts its lines by the line rules (CR or
// CR LF ends a line, a last line without an end counts), up to a Ctrl-Z or
// the physical end.
std::size_t CountLinesLeft(ByteSource& source);

// The console line for `lines` listing lines after the last record line.
std::string LinesLeftWarningLine(std::size_t lines);

// Compiles the listing that the front end found into "PCBTEXT" in the
// current directory: skips the header, then writes one record per line for
// all RecordCount records, with the progress messages on standard output.
// Refuses a listing that is "PCBTEXT" itself, and a source that looks like a
// record file; warns of lines after the last record line; any file failure stops the
// program with the run-time error report.
void CompileListing(const FoundSource& source);

}  // namespace rux
