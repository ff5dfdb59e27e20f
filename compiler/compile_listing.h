#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "common/byte_source.h"
#include "common/converter_front_end.h"

namespace rux {

// Reads the rest of a listing and counts its lines by the line rules (CR or
// CR LF ends a line; with `anyLineEnds` an LF alone too; a last line without
// an end counts), up to a Ctrl-Z or the physical end.
std::size_t CountLinesLeft(ByteSource& source, bool anyLineEnds = false);

// The console line for `lines` listing lines after the last record line; for
// nothing, the line for a pipe or a device whose rest was not read.
std::string LinesLeftWarningLine(std::optional<std::size_t> lines);

// A record line longer than TextWidth characters.
struct CutLine {
  std::size_t line;   // listing line, from 1
  std::size_t count;  // characters cut off
  bool colourCode;    // the cut fell inside an "@X" code
};

// The console line for a cut record line.
std::string CutLineWarning(const CutLine& cut);

// The console line for a listing whose text ended before record `first`
// (from 1), which and all after it are blank.
std::string BlankRecordsWarningLine(std::size_t first);

// Compiles the listing that the front end found into "PCBTEXT" in the
// current directory: skips the header, then writes one record per line for
// all RecordCount records, with the progress messages on standard output.
// The listing is read as UTF-8 when it begins with the byte order mark or
// when `forceUtf8` is set; after the progress messages come a note when its
// lines ended in LF, the warnings about what could not be read as code page
// 437, a warning per record line cut at TextWidth, one for a listing that
// is empty or ends before the last record, and a warning of lines after
// the last record line (a pipe or a device
// is not read on to count them, it may never end). Refuses a listing
// that is "PCBTEXT" itself and a source that looks like a record file; any
// file failure stops the program with the run-time error report.
void CompileListing(const FoundSource& source, bool forceUtf8 = false);

}  // namespace rux
