#pragma once

#include <string>

namespace rux {

// The controlling terminal's modes for one run: curses started in raw mode
// on /dev/tty, the signals recorded, and everything put back at the end, at
// a signal, around a stop and around a child. One terminal per process.

// What the terminal turned out to be when it was started.
struct TerminalFacts {
  int descriptor = -1;  // /dev/tty, for reading keys
  int columns = 0;      // the size the terminal reports
  int rows = 0;
  unsigned char erase = 127;  // the erase character found at start
  bool utf8 = false;          // the locale's character set is UTF-8
  bool colours = false;       // the terminal has colours
};

// Opens /dev/tty and starts curses there, with the signal recorder
// installed first. Returns false with a one-line reason in `error` (no
// terminal, unknown or unusable TERM, too small), nothing drawn then.
bool StartTerminal(TerminalFacts& facts, std::string& error);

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

// True when the terminal's current size holds `columns` by `rows`.
bool TerminalHolds(int columns, int rows);

// The cursor shape: 0 for the one found at start, else a DECSCUSR shape
// (2 block, 4 underline). Sent only when it changes; undone by every hand-over.
void SetCursorStyle(int style);

// Appends a terminfo string with its padding worked out (delays as the
// entry asks for them); nothing for a null one.
void AppendCapability(std::string& out, const char* capability);

// Around a child: the modes found at start while it writes to the terminal
// directly, then raw mode again with what was typed meanwhile dropped.
void HandTerminalToChild();
void TakeTerminalBack();

}  // namespace rux
