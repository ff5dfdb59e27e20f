#include "viewer/preview_output.h"

#include <cerrno>
#include <cstring>

#include "common/record_format.h"
#include "common/stop.h"
#include "platform/dos_name.h"
#include "platform/host_file.h"
#include "platform/interrupt.h"
#include "platform/standard_streams.h"

namespace rux {

namespace {

// Enough for one write to be worth it; far below what a row can make, so
// the buffer never grows past a few rows.
constexpr std::size_t WriteThreshold = 4096;
constexpr std::size_t BufferReserve = 4 * WriteThreshold;

}  // namespace

PreviewOutput::PreviewOutput(const std::optional<std::string>& destination) {
  buffer_.reserve(BufferReserve);
  // A name typed on the command line goes into no record.
  if (destination) file_.emplace().Create(MapDosName(*destination, TextCapacity));
}

void PreviewOutput::RowDone() {
  if (buffer_.size() >= WriteThreshold) Flush();
}

void PreviewOutput::Finish() {
  Flush();
  if (file_) file_->Close();
}

void PreviewOutput::Flush() {
  if (file_) {
    file_->Put(buffer_);
    buffer_.clear();
    return;
  }
  if (const int error = WriteAllOf(StandardOutput, buffer_)) {
    // A reader that has seen enough is no failure.
    if (error == EPIPE) StopQuietly(ExitCode::Success);
    StopWithoutReport(DosError(error, FileOp::Write, ""),
                      {"standard output", "", std::strerror(error)});
  }
  buffer_.clear();
}

void PrepareOutputSignals(std::string_view reset, bool toFile) {
  IgnoreBrokenPipe();
  if (reset.empty() && !toFile) return;
  InstallResetOnStop(reset);
}

}  // namespace rux
