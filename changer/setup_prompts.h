#pragma once

#include <string>
#include <string_view>

#include "changer/changer_state.h"
#include "changer/console/console.h"
#include "common/text_file.h"
#include "platform/child_process.h"

namespace rux {

// Tries to open the file a DOS name resolves to for reading and closes it
// again at once. Missing when it is not there (or the name names no file);
// Failed, with `error` set to the DOS error number, when it is there but
// cannot be opened, or when that cannot be told.
ProbeOutcome ProbeOpen(std::string_view dosName, int& error);

// The same probe for a file the run needs: false when it is not there; any
// other failure stops the run with the report and the line that names it.
bool ProbeOrStop(std::string_view dosName);

// Asks for the board's text directory until "\pcbtext" in it can be opened.
// Each failed answer leaves its reason on row 7 until the next answer.
void AskTextLocation(Console& console);

// Asks for the external-file directory until the interpreter that creates it
// could be started for a non-empty answer whose command fits; sets
// state.externalPath. Each refused answer leaves its reason on row 7 until
// the next answer.
void AskExternalPath(Console& console, ChangerState& state);

// The program that makes the directory: COMSPEC's value, cut as the
// system cuts a program name, or the host's mkdir when it is not set.
std::string InterpreterProgram();

// Runs the directory-making command ("/C md " + answer) as a child, with
// the console handed over for its time; its output goes where `output`
// says, never through the grid. 0 when the child could be started, else
// the DOS error number of the failed start.
int StartInterpreter(Console& console, std::string_view arguments,
                     ChildOutput output = ChildOutput::Terminal);

// The short reason for a DOS error number ("access denied, error 5").
std::string DosErrorReason(int error);

// Ends the run with the run-time error report of a failure on `dosName`
// that the file layer did not stop at itself (a probe that failed, a name
// that does not fit), and after it one line on standard error: the name, the
// host path it maps to and `reason`.
[[noreturn]] void StopNamingFile(int error, FileOp op, std::string_view dosName,
                                 std::string_view reason);

}  // namespace rux
