#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/byte_source.h"
#include "common/converter_front_end.h"
#include "common/fixed_text.h"
#include "common/listing_reader.h"
#include "common/record_format.h"

namespace rux {

// One record as read from its own frame of RecordSize bytes.
struct RecordText {
  FixedText<TextWidth> text;           // up to the first CR or Ctrl-Z
  std::optional<unsigned char> cutBy;  // the CR or Ctrl-Z that ended it early
};

// Reads the frame at the current position: the attribute byte (dropped),
// then the text up to the first CR or Ctrl-Z, then skips the rest of the
// frame so the next record starts at its own frame however this one ended.
// At the physical end the text holds what was there.
RecordText ReadRecordFrame(ByteSource& source);

// Reads the frame at the current position whole: the attribute byte
// (dropped), then all TextWidth text bytes, whatever they are; at the
// physical end, what was there.
FixedText<TextWidth> ReadWholeFrame(ByteSource& source);

// The console line for record `record` (from 1) whose text was cut at
// `column` (from 1) by `byte`.
std::string CutWarningLine(std::size_t record, std::size_t column, unsigned char byte);

// The console line for record `record` whose line holds an LF at `column`.
std::string LfWarningLine(std::size_t record, std::size_t column);

// The console line for `bytes` bytes after the last record; for nothing, the
// line for a pipe or a device whose rest was not read.
std::string BytesLeftWarningLine(std::optional<std::uint64_t> bytes);

// Turns the record file that the front end found into "PCBTEXT.TXT" in the
// current directory: the header, then one listing line per record, with the
// progress messages and a warning per cut record and per record whose line
// holds an LF on standard output. An old listing that differs from the new
// one is kept as "PCBTEXT.BAK" first, with a warning. With
// the UTF-8 encoding the listing begins with the byte order mark and every
// record's whole text is in its line, so none is cut.
// Refuses a source that is "PCBTEXT.TXT" itself, and one that looks like a
// listing; warns of bytes after the last record (a pipe or a device is not
// read on to count them, it may never end); any file failure stops the
// program with the run-time error report.
void DecompileRecords(const FoundSource& source, ListingEncoding encoding = ListingEncoding::Raw);

}  // namespace rux
