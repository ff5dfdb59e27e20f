/*
 * Ends the program after a run-time error or a fatal message. The stop functions share one order:
 * remove the pending temporary, run the registered hook, write to standard output, exit. The hook
 * and its flag are state shared by the whole program.
 */
#include "common/run_error.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/diagnostic.h"

namespace rux {

namespace {

// The report's offset field holds four hexadecimal digits.
constexpr std::uint64_t MaxReportedBlock = 0xFFFF;

void (*beforeStop)() = nullptr;
bool beforeStopRan = false;

}  // namespace

bool WriteStandardOutput(std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure too, or the loop could repeat forever.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string RunErrorReport(int errorNumber, FileOp op, std::uint64_t block) {
  char line[64];
  // %04X sets only a least width: block 70000 would print as 11170, so it is capped to FFFF first.
  std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.\r\n", errorNumber,
                static_cast<unsigned>(op),
                static_cast<unsigned>(std::min(block, MaxReportedBlock)));
  return line;
}

void SetBeforeStop(void (*hook)()) {
  beforeStop = hook;
  // A newly set hook may run even if an earlier one already has.
  beforeStopRan = false;
}

void RunBeforeStop() {
  if (beforeStopRan || beforeStop == nullptr) return;
  // Set before the call, so a stop from inside the hook does not run it again.
  beforeStopRan = true;
  beforeStop();
}

void StopWithRunError(int errorNumber, FileOp op, std::uint64_t block) {
  DiscardPendingTemporary();
  RunBeforeStop();
  // Nowhere is left to report to when standard output itself fails.
  WriteStandardOutput(RunErrorReport(errorNumber, op, block));
  // _Exit runs no static destructors or atexit handlers.
  std::_Exit(errorNumber);
}

void StopWithRunError(int errorNumber, FileOp op, std::uint64_t block, const FailedFile& file) {
  DiscardPendingTemporary();
  // The terminal is restored first, so that both lines reach the shell.
  RunBeforeStop();
  WriteStandardOutput(RunErrorReport(errorNumber, op, block));
  if (file.hostPath.empty()) {
    Diagnose(std::string(file.name) + ": " + std::string(file.reason));
  } else {
    DiagnoseName(file.name, file.hostPath, file.reason);
  }
  std::_Exit(errorNumber);
}

void StopWithMessage(std::string_view line, int exitCode) {
  DiscardPendingTemporary();
  RunBeforeStop();
  WriteStandardOutput(std::string(line) + "\r\n");
  std::_Exit(exitCode);
}

}  // namespace rux
