#pragma once

namespace rux {

// The recorded signals, acted on by the back end at its next call: never
// in a handler.

// What the recorded signals asked of the display since the last call.
struct SignalOutcome {
  bool interrupt = false;  // SIGINT from outside: the console's Ctrl-Break
  bool repaint = false;    // back from a stop, or resized: draw everything again
};

// Acts on the recorded signals: SIGTERM, SIGHUP and SIGQUIT end the program
// here (temporary removed, terminal restored, then the same signal);
// SIGTSTP stops it with the terminal restored and takes the terminal back
// on resume; SIGWINCH resizes curses to the terminal's new size.
SignalOutcome TakeSignals();

}  // namespace rux
