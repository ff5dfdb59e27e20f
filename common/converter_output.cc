/*
 * Sends converter text to standard output, either straight through on a terminal or through one
 * fixed buffer. StartConverterOutput must run first, because it picks the mode and registers
 * FlushOut as the step before a stop. The mode, the quiet flag and the buffer are shared by the
 * whole process and take no lock.
 */
#include "common/converter_output.h"

#include <cstddef>
#include <cstdint>

#include "common/stop.h"
#include "platform/host_file.h"
#include "platform/standard_streams.h"

namespace rux {

namespace {

// Redirected output collects in one buffer of the size the file layer uses.
constexpr std::size_t OutputBufferSize = 128;
constexpr std::string_view LineEnd = "\r\n";

bool passThrough = false;
bool quietRun = false;
char buffer[OutputBufferSize];
std::size_t buffered = 0;
std::uint64_t blocksWritten = 0;

void WriteToStdout(const char* data, std::size_t size) {
  if (const int error = WriteAllOf(StandardOutput, {data, size})) {
    // Nothing may be left to flush again on the way to the report.
    buffered = 0;
    const int dosError = DosError(error, FileOp::Write, "");
    StopWithRunError(dosError, FileOp::Write, blocksWritten,
                     {"standard output", "", LastFailureReason()});
  }
  ++blocksWritten;
}

}  // namespace

void StartConverterOutput(bool quiet) {
  quietRun = quiet;
  passThrough = IsTerminal(StandardOutput);
  SetBeforeStop(FlushOut);
}

void FlushOut() {
  if (buffered == 0) return;
  std::size_t size = buffered;
  // Cleared before the write, because a failed write stops the program, and that stop runs
  // FlushOut again.
  buffered = 0;
  WriteToStdout(buffer, size);
}

void WriteOut(std::string_view text) {
  if (passThrough) {
    if (!text.empty()) WriteToStdout(text.data(), text.size());
    return;
  }
  for (char c : text) {
    buffer[buffered++] = c;
    // Flushing on the last slot keeps the index in range: 300 bytes make two writes of 128 and
    // leave 44.
    if (buffered == OutputBufferSize) FlushOut();
  }
}

void WriteOutLine(std::string_view text) {
  WriteOut(text);
  WriteOut(LineEnd);
}

void WriteProgress(std::string_view text) {
  if (!quietRun) WriteOut(text);
}

void WriteProgressLine(std::string_view text) {
  if (!quietRun) WriteOutLine(text);
}

void EndConverter() {
  FlushOut();
  EndProgram(ExitCode::Success);
}

}  // namespace rux
