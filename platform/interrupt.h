#pragma once

#include <cstddef>
#include <string_view>

namespace rux {

// Signal handling of the converters, installed before any file is touched:
// Ctrl-C (SIGINT) removes the pending temporary and ends with exit code 255
// and no message; every other signal that would end the program (SIGTERM,
// SIGHUP, SIGQUIT, the user and timer signals, faults, aborts) removes it
// and then ends the program by that signal as before. SIGPIPE is ignored,
// so a closed standard output is a failed write with its report. A signal
// ignored when the program starts (as under nohup) stays ignored.
void InstallConverterInterrupts();

// SIGPIPE ignored: a reader gone is a failed write (EPIPE) that the writer
// reports or takes as the end.
void IgnoreBrokenPipe();

// Signal handling of a program writing to a terminal or a file: at Ctrl-C,
// SIGTERM or SIGHUP the pending temporary is removed, `reset` (its first
// ResetCodeCapacity bytes) goes to standard output to put the terminal's
// colours back, and the program ends by that signal.
inline constexpr std::size_t ResetCodeCapacity = 64;
void InstallResetOnStop(std::string_view reset);

}  // namespace rux
