#pragma once

namespace rux {

// Every number the programs end with, in one place.

// The DOS run-time error numbers: a run stopped by a failed file operation
// ends with its number as the exit code, and shows it in the report
// ("Runtime error 101 at 0004:0000.").
enum class RunError : int {
  FileNotFound = 2,
  PathNotFound = 3,  // also a name that cannot name a file at all
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  DiskFull = 101,
  WriteProtected = 150,
  DriveNotReady = 152,
  WriteFault = 160,
  ReadFault = 161,
  GeneralFailure = 162,
};

// The file layer hands run-time errors on as plain numbers, 0 for none.
constexpr int Number(RunError error) { return static_cast<int>(error); }

// The ends that are not run-time errors.
enum class ExitCode : int {
  Success = 0,
  Slip = 1,        // a wrong command line, or a script's answer refused
  Refused = 1,     // nothing done: the run would have harmed its own files
  NoTerminal = 1,  // no terminal for the full-screen program
  Unwritten = 1,   // the help or version text could not be written
  NotFound = 2,    // the file to read is not there
  Break = 255,     // Ctrl-C
  // Plus the signal's number: a stop signal whose action did not end the
  // process.
  SignalBase = 128,
};

}  // namespace rux
