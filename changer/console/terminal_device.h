#pragma once

#include <memory>
#include <string>

#include "changer/console/screen_device.h"

namespace rux {

// The console's device on the controlling terminal (/dev/tty, through
// ncursesw), whatever standard input and output are. Its size is the one the
// terminal reported at start; it starts in light grey on black: a terminal
// cannot tell the colour under its cursor.
class TerminalDevice : public ScreenDevice {
 public:
  // Enters full-screen raw mode on /dev/tty. Returns nullptr and sets `error`
  // to a one-line reason (no terminal; a TERM that is unknown or cannot
  // address the cursor and clear the screen, named with one that works; a
  // terminal smaller than 80 columns by 24 rows); nothing has been drawn then.
  // The device acts on recorded signals at its next call: SIGINT is
  // Ctrl-Break, SIGTERM, SIGHUP and SIGQUIT end the program by that signal
  // after the cleanup, SIGTSTP stops it, SIGWINCH repaints.
  static std::unique_ptr<TerminalDevice> Open(std::string& error);
};

// Puts the terminal back as it was before Open (modes, cursor, colours,
// screen). Safe to call more than once and when no device is open.
void RestoreTerminal();

}  // namespace rux
