#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/text_file.h"

namespace rux {

// Where the preview goes: standard output, or the file named with -o.
// Bytes are collected and written at row ends once enough have gathered,
// so an interrupt meets the terminal between rows, never inside an escape
// code. On standard output, a closed one (a reader such as `head` gone)
// ends the program quietly with exit code 0; any other failed write ends it
// with a standard-error line. A file is written as the converters write
// theirs: to a temporary beside it that replaces it only at Finish, so a
// run that stops leaves the old file as it was.
class PreviewOutput {
 public:
  // `destination` is a DOS name; without one, standard output.
  explicit PreviewOutput(const std::optional<std::string>& destination);
  // The buffer rows are appended to.
  std::string& Buffer() { return buffer_; }
  // Writes out what is held once there is enough for one write.
  void RowDone();
  // Writes out the rest and puts a file in its place.
  void Finish();

 private:
  void Flush();
  std::string buffer_;
  std::optional<DestinationFile> file_;
};

// Makes a write to a closed pipe fail with EPIPE instead of killing the
// program. Ctrl-C, SIGTERM and SIGHUP first remove the temporary of a file
// being written (when `toFile`) and send `reset` (the code that puts the
// terminal's colours back) when it is not empty.
void PrepareOutputSignals(std::string_view reset, bool toFile);

}  // namespace rux
