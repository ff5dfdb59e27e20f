#include "common/stop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "common/diagnostic.h"
#include "common/escaped_text.h"
#include "platform/signal_record.h"
#include "platform/standard_streams.h"

namespace rux {

namespace {

// The report's offset field holds four hexadecimal digits.
constexpr std::uint64_t MaxReportedBlock = 0xFFFF;

int reportChannel = StandardOutput;
void (*beforeStop)() = nullptr;
bool beforeStopRan = false;

void CleanUp() {
  DiscardPendingTemporary();
  // The converter's output is flushed and the terminal restored first, so
  // that the lines reach the shell after what came before.
  RunBeforeStop();
}

std::string FileLine(const FailedFile& file) {
  const std::string name = Escaped(file.name, EscapeStyle::Shell);
  if (file.hostPath.empty()) return name + ": " + std::string(file.reason);
  // A relative path is shown from the root: the line may be read far from
  // the directory the program ran in.
  return name + " (" + ShownPath(file.hostPath) + "): " + std::string(file.reason);
}

// Every stop ends here; an empty report writes nothing where reports go.
[[noreturn]] void Leave(int exitCode, std::string_view report,
                        std::optional<std::string_view> errorLine) {
  CleanUp();
  // Nowhere is left to report to when standard output itself fails.
  if (!report.empty()) WriteWhole(reportChannel, report);
  if (errorLine) Diagnose(*errorLine);
  std::_Exit(exitCode);
}

}  // namespace

void SendReportsToStandardError() { reportChannel = StandardError; }

bool WriteStandardOutput(std::string_view text) { return WriteWhole(StandardOutput, text); }

std::string RunErrorReport(int errorNumber, FileOp op, std::uint64_t block) {
  char line[64];
  std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.\r\n", errorNumber,
                static_cast<unsigned>(op),
                static_cast<unsigned>(std::min(block, MaxReportedBlock)));
  return line;
}

void SetBeforeStop(void (*hook)()) {
  beforeStop = hook;
  beforeStopRan = false;
}

void RunBeforeStop() {
  if (beforeStopRan || beforeStop == nullptr) return;
  beforeStopRan = true;
  beforeStop();
}

void StopWithRunError(int errorNumber, FileOp op, std::uint64_t block) {
  Leave(errorNumber, RunErrorReport(errorNumber, op, block), std::nullopt);
}

void StopWithRunError(int errorNumber, FileOp op, std::uint64_t block, const FailedFile& file) {
  Leave(errorNumber, RunErrorReport(errorNumber, op, block), FileLine(file));
}

void StopWithoutReport(int errorNumber, const FailedFile& file) {
  Leave(errorNumber, {}, FileLine(file));
}

void StopOnFile(ExitCode code, const FailedFile& file) {
  Leave(static_cast<int>(code), {}, FileLine(file));
}

void StopWithMessage(std::string_view line, ExitCode code) {
  Leave(static_cast<int>(code), std::string(line) + "\r\n", std::nullopt);
}

void StopWithLine(std::string_view text, ExitCode code) { Leave(static_cast<int>(code), {}, text); }

void StopQuietly(ExitCode code) { Leave(static_cast<int>(code), {}, std::nullopt); }

void StopBySignal(int signal) {
  CleanUp();
  EndBySignal(signal);
  // Only when the signal's action could not end the process.
  std::_Exit(static_cast<int>(ExitCode::SignalBase) + signal);
}

void EndProgram(ExitCode code) {
  CleanUp();
  // A finished run ends the ordinary way, static objects and all.
  std::exit(static_cast<int>(code));
}

void EndWithText(std::string_view text) {
  EndProgram(WriteStandardOutput(text) ? ExitCode::Success : ExitCode::Unwritten);
}

}  // namespace rux
