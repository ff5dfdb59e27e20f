#include "viewer/preview_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "common/record_format.h"
#include "common/stop.h"
#include "platform/dos_name.h"
#include "platform/host_file.h"

namespace rux {

namespace {

// Enough for one write to be worth it; far below what a row can make, so
// the buffer never grows past a few rows.
constexpr std::size_t WriteThreshold = 4096;
constexpr std::size_t BufferReserve = 4 * WriteThreshold;

constexpr std::size_t ResetCapacity = 64;
char resetCode[ResetCapacity];
std::size_t resetSize = 0;

void ResetAndDie(int signal) {
  DiscardPendingTemporary();
  if (resetSize > 0) {
    ssize_t ignored = write(STDOUT_FILENO, resetCode, resetSize);
    (void)ignored;
  }
  // SA_RESETHAND has put the default action back: end by the same signal.
  std::raise(signal);
}

void Install(int signal) {
  struct sigaction action = {};
  action.sa_handler = ResetAndDie;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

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
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = write(STDOUT_FILENO, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A reader that has seen enough is no failure.
    if (n < 0 && errno == EPIPE) StopQuietly(ExitCode::Success);
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      StopWithoutReport(DosError(error, FileOp::Write, ""),
                        {"standard output", "", std::strerror(error)});
    }
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void PrepareOutputSignals(std::string_view reset, bool toFile) {
  std::signal(SIGPIPE, SIG_IGN);
  resetSize = std::min(reset.size(), ResetCapacity);
  std::memcpy(resetCode, reset.data(), resetSize);
  if (resetSize == 0 && !toFile) return;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) Install(signal);
}

}  // namespace rux
