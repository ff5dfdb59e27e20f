#include "common/converter_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "common/stop.h"
#include "platform/host_file.h"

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
  while (size > 0) {
    ssize_t n = write(STDOUT_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Nothing may be left to flush again on the way to the report.
      int error = errno;
      buffered = 0;
      const int dosError = DosError(error, FileOp::Write, "");
      StopWithRunError(dosError, FileOp::Write, blocksWritten,
                       {"standard output", "", LastFailureReason()});
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  ++blocksWritten;
}

}  // namespace

void StartConverterOutput(bool quiet) {
  quietRun = quiet;
  passThrough = isatty(STDOUT_FILENO) == 1;
  SetBeforeStop(FlushOut);
}

void FlushOut() {
  if (buffered == 0) return;
  std::size_t size = buffered;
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
