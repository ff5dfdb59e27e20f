#pragma once

#include <string>

namespace rux {

// The controlling terminal's modes for one run: curses started in raw mode
// on /dev/tty, and everything put back at the end, around a stop and around
// a child. One terminal per process.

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

// True when the terminal's current size holds `columns` by `rows`.
bool TerminalHolds(int columns, int rows);

// Resizes curses to the terminal's current size (after SIGWINCH).
void ResizeToTerminal();

// Around a child: the modes found at start while it writes to the terminal
// directly, then raw mode again with what was typed meanwhile dropped.
void HandTerminalToChild();
void TakeTerminalBack();

// Around a stop (SIGTSTP): the shell's screen and modes while the program
// is stopped, then curses' screen again, which the caller repaints.
void LeaveTerminalForStop();
void TakeTerminalBackAfterStop();

}  // namespace rux
