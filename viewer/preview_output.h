#pragma once

#include <string>
#include <string_view>

namespace rux {

// Standard output of the preview. Bytes are collected and written at row
// ends once enough have gathered, so an interrupt meets the terminal
// between rows, never inside an escape code. A closed standard output (a
// reader such as `head` gone) ends the program quietly with exit code 0;
// any other failed write ends it with a standard-error line.
class PreviewOutput {
 public:
  PreviewOutput();
  // The buffer rows are appended to.
  std::string& Buffer() { return buffer_; }
  // Writes out what is held once there is enough for one write.
  void RowDone();
  void Flush();

 private:
  std::string buffer_;
};

// Makes a write to a closed pipe fail with EPIPE instead of killing the
// program, and makes Ctrl-C, SIGTERM and SIGHUP first send `reset` (the
// code that puts the terminal's colours back) when it is not empty.
void PrepareOutputSignals(std::string_view reset);

}  // namespace rux
