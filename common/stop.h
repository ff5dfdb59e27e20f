#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/exit_codes.h"
#include "platform/host_file.h"

namespace rux {

// The one way out of every program. Each stop, in this order: removes the
// pending temporary, runs the hook set with SetBeforeStop (the converter's
// output flushed, the terminal restored), writes its report (on standard
// output unless SendReportsToStandardError was called) and its line on
// standard error, and exits.

// Reports go to standard error from now on, for a program whose standard
// output is its product (a page to redirect) rather than a record of the run.
void SendReportsToStandardError();

// A failed file operation: the run-time error report
//   "Runtime error NNN at SSSS:OOOO." CR LF
// and exit code `errorNumber`. SSSS is the failed operation (FileOp), OOOO
// the 128-byte block of the file at which it failed (capped at FFFF).
[[noreturn]] void StopWithRunError(int errorNumber, FileOp op, std::uint64_t block);

// The same report, and after it one line on standard error that names what
// failed: "<program>: <name> (<host path>): <reason>" for a file, or
// "<program>: <name>: <reason>" when hostPath is empty (standard output).
struct FailedFile {
  std::string_view name;  // as the user gave it
  std::string_view hostPath;
  std::string_view reason;
};
[[noreturn]] void StopWithRunError(int errorNumber, FileOp op, std::uint64_t block,
                                   const FailedFile& file);

// A failed write to standard output itself: no report is tried there, only
// the line that names it.
[[noreturn]] void StopWithoutReport(int errorNumber, const FailedFile& file);

// A file the run cannot use, without a run-time error: only the line that
// names it (the converters put their "Error: ..." line through their own
// output first, so that a failure to write it is reported as any other).
[[noreturn]] void StopOnFile(ExitCode code, const FailedFile& file);

// `line` and CR LF where reports go, nothing else on standard error.
[[noreturn]] void StopWithMessage(std::string_view line, ExitCode code);

// "<program>: <text>" on standard error, nothing on standard output.
[[noreturn]] void StopWithLine(std::string_view text, ExitCode code);

// Nothing written anywhere (a reader of the output that has seen enough).
[[noreturn]] void StopQuietly(ExitCode code);

// A stop signal taken by the program's own loop (not in a handler): the
// same cleanup and hook, then the signal ends the process as it would have.
[[noreturn]] void StopBySignal(int signal);

// The end of a run that did its work (or answered --help): the same
// cleanup and hook, then exit.
[[noreturn]] void EndProgram(ExitCode code);

// Ends after writing `text` (the help or the version) on standard output.
[[noreturn]] void EndWithText(std::string_view text);

// Writes all of `text` to standard output, retrying interrupted writes.
// False when it could not be written.
bool WriteStandardOutput(std::string_view text);

// The report line itself, without printing it.
std::string RunErrorReport(int errorNumber, FileOp op, std::uint64_t block);

// Registers what must happen before any stop message reaches the shell.
void SetBeforeStop(void (*hook)());

// Runs the registered hook once (later calls do nothing).
void RunBeforeStop();

}  // namespace rux
