#pragma once

namespace rux {

// Between the signal recorder and the POSIX terminal's wait for input: a
// descriptor that becomes readable whenever a signal is recorded, for poll
// beside the terminal (-1 before the recorder is installed, or when it has
// none).
int SignalWakeDescriptor();

}  // namespace rux
