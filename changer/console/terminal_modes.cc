#include "changer/console/terminal_modes.h"

#include <cstdio>
#include <cstdlib>

#include <curses.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>

#include "changer/console/terminal_device.h"
#include "changer/console/terminal_output.h"
#include "common/escaped_text.h"
#include "platform/locale_charset.h"
#include "platform/signal_record.h"

// Last: its capability macros (columns, lines, ...) would clash with our
// names; the two that this file meets are undone.
#include <term.h>
#undef columns
#undef lines

namespace rux {

namespace {

constexpr char TtyPath[] = "/dev/tty";
constexpr char WorkingTerms[] = "try TERM=xterm-256color, or TERM=vt100 on a plain terminal";

// What is open, for RestoreTerminal and the signal paths.
struct Session {
  FILE* tty = nullptr;
  SCREEN* screen = nullptr;
};
Session session;

std::string TermText() {
  const char* term = std::getenv("TERM");
  return term == nullptr ? std::string("TERM (not set)")
                         : "TERM=" + Escaped(term, EscapeStyle::Shell);
}

// Checks the terminfo entry before curses draws anything; fills the size
// from it when the terminal reports none.
bool CheckEntry(int fd, winsize& size, std::string& error) {
  int status = 0;
  if (setupterm(nullptr, fd, &status) != OK) {
    error = status == -1
                ? "the terminal database cannot be found for " + TermText() + "; " + WorkingTerms
                : "the terminal type " + TermText() + " is unknown; " + WorkingTerms;
    return false;
  }
  const bool hardCopy = tigetflag("hc") > 0;
  const bool usable = !hardCopy && Capability("cup") != nullptr && Capability("clear") != nullptr;
  if (size.ws_col == 0 && size.ws_row == 0) {
    const int width = tigetnum("cols");
    const int height = tigetnum("lines");
    size.ws_col = static_cast<unsigned short>(width > 0 ? width : 0);
    size.ws_row = static_cast<unsigned short>(height > 0 ? height : 0);
  }
  del_curterm(cur_term);
  if (!usable) {
    error = "the terminal type " + TermText() + " cannot move the cursor or clear the screen; " +
            WorkingTerms;
    return false;
  }
  return true;
}

}  // namespace

bool StartTerminal(TerminalFacts& facts, std::string& error) {
  const int fd = open(TtyPath, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = "no terminal: /dev/tty cannot be opened";
    return false;
  }
  std::setlocale(LC_ALL, "");
  // The size comes from the terminal itself, never from COLUMNS or LINES.
  use_env(FALSE);
  use_tioctl(TRUE);
  winsize size = {};
  ioctl(fd, TIOCGWINSZ, &size);
  if (!CheckEntry(fd, size, error)) {
    close(fd);
    return false;
  }
  if (size.ws_col < ContentColumns || size.ws_row < ContentRows) {
    error = "the terminal is " + std::to_string(size.ws_col) + "x" + std::to_string(size.ws_row) +
            "; it needs at least 80 columns and 24 rows";
    close(fd);
    return false;
  }
  termios modes = {};
  if (tcgetattr(fd, &modes) == 0) facts.erase = modes.c_cc[VERASE];

  // Ours before curses starts, so that it installs none of its own.
  InstallSignalRecorder();
  session.tty = fdopen(fd, "r+");
  if (session.tty == nullptr) {
    close(fd);
    error = "no terminal: /dev/tty cannot be opened";
    return false;
  }
  session.screen = newterm(nullptr, session.tty, session.tty);
  if (session.screen == nullptr) {
    std::fclose(session.tty);
    session.tty = nullptr;
    error = "the terminal type " + TermText() + " is unknown; " + WorkingTerms;
    return false;
  }
  set_term(session.screen);
  refresh();  // curses enters its screen here; the drawing is ours from then on
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  facts.colours = has_colors();
  if (facts.colours) start_color();
  StartTerminalOutput(fd);
  facts.descriptor = fd;
  facts.columns = size.ws_col;
  facts.rows = size.ws_row;
  facts.utf8 = LocaleIsUtf8();
  return true;
}

bool TerminalHolds(int width, int height) { return COLS >= width && LINES >= height; }

void ResizeToTerminal() {
  winsize size = {};
  if (ioctl(fileno(session.tty), TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
    return;
  resizeterm(size.ws_row, size.ws_col);
}

void HandTerminalToChild() {
  SendPlainLook();
  def_prog_mode();
  // Only the modes: the child writes on the changer's own screen, which the
  // repaint afterwards wipes, instead of on the shell's.
  reset_shell_mode();
  std::fflush(session.tty);
}

void TakeTerminalBack() {
  reset_prog_mode();
  flushinp();
  SendOwnStyle();
}

void LeaveTerminalForStop() {
  SendPlainLook();
  def_prog_mode();
  endwin();
}

void TakeTerminalBackAfterStop() {
  reset_prog_mode();
  refresh();  // curses takes its screen back; the caller repaints the grid on it
  SendOwnStyle();
}

void RestoreTerminal() {
  if (session.screen == nullptr) return;
  EndTerminalOutput();
  endwin();
  delscreen(session.screen);
  session.screen = nullptr;
  std::fclose(session.tty);
  session.tty = nullptr;
}

}  // namespace rux
