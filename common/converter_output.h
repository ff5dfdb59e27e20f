#pragma once

#include <string_view>

namespace rux {

// Standard output of the converters. On a terminal every write goes out at
// once, so a message without its line end shows before the work after it;
// redirected, output is buffered and written when the buffer is full and at
// the end. A failed write stops the program with the run-time error report.

// Chooses the mode and registers the flush to run before any stop report.
// A quiet run leaves out the progress: the opening lines and the pass lines.
void StartConverterOutput(bool quiet);

// Writes the text as it stands.
void WriteOut(std::string_view text);

// Writes the text and CR LF.
void WriteOutLine(std::string_view text);

// WriteOut and WriteOutLine for progress, which a quiet run leaves out.
void WriteProgress(std::string_view text);
void WriteProgressLine(std::string_view text);

// Writes out whatever is buffered.
void FlushOut();

// Flushes the output and ends the run that did its work.
[[noreturn]] void EndConverter();

}  // namespace rux
