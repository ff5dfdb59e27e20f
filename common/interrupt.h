#pragma once

namespace rux {

// Signal handling of the converters, installed before any file is touched:
// Ctrl-C (SIGINT) removes the pending temporary and ends with exit code 255
// and no message; every other signal that would end the program (SIGTERM,
// SIGHUP, SIGQUIT, the user and timer signals, faults, aborts) removes it
// and then ends the program by that signal as before. SIGPIPE is ignored,
// so a closed standard output is a failed write with its report. A signal
// ignored when the program starts (as under nohup) stays ignored.
void InstallConverterInterrupts();

}  // namespace rux
