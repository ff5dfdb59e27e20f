#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host_file.h"

namespace rux {

// Ends the program with the run-time error report
//   "Runtime error NNN at SSSS:OOOO." CR LF
// on standard output and exit code `errorNumber`. SSSS is the failed
// operation (FileOp), OOOO the 128-byte block of the file at which it failed
// (capped at FFFF). Before the report the pending temporary is removed and
// the hook set with SetBeforeStop runs (flush the converter's output,
// restore the terminal).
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

// Ends a program that must not go on, the same way: the temporary removed,
// the hook run, then `line` and CR LF on standard output, exit `exitCode`.
[[noreturn]] void StopWithMessage(std::string_view line, int exitCode);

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
