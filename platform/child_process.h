#pragma once

#include <string>
#include <vector>

namespace rux {

// Where a child's standard output and error go. Its standard input is ours.
enum class ChildOutput {
  // The controlling terminal (/dev/tty, the console's CONOUT$ on Windows),
  // so that its words reach the user unchanged whatever our own output is;
  // our standard error when there is no terminal to open.
  Terminal,
  // Our standard error, for a run without the screen.
  StandardError,
};

// Starts `program` with `arguments`, without a shell, and waits for it to
// end. A program that holds a "/" is started at that path; a bare name is
// looked up in the absolute entries of PATH only. A file that the system
// cannot execute (a script without "#!") is not started. The child inherits
// the environment, and the signal handling and mask that this program found
// at its start.
//
// While it runs, SIGINT and SIGQUIT are ignored here, as system(3) does, so
// that Ctrl-C at the terminal reaches the child alone; SIGTERM and SIGHUP
// are passed on to the child. SIGTSTP is ignored too: when the child stops
// (Ctrl-Z), the terminal goes back to the modes it had when the child
// started and this program stops itself, so that the shell gets the
// terminal; on resume it sends the child SIGCONT and goes on waiting. Once
// the child has ended, the handling in force before the call is put back,
// and a signal that was passed on is raised again under it, so that the
// caller ends by it.
//
// On Windows a program that holds "\", "/" or ":" is a path, ".exe" or
// ".com" is tried after the name as given, and the arguments are quoted so
// that the child's C runtime reads them back unchanged. Ctrl-C and
// Ctrl-Break are the child's alone while it runs; the console's other
// events reach every program on it by themselves.
//
// Returns 0 when the child was started, whatever its own exit code; else the
// DOS error number of the failed start (2 when the program does not exist,
// 5 when it may not or cannot be executed).
int RunChild(const std::string& program, const std::vector<std::string>& arguments,
             ChildOutput output);

}  // namespace rux
