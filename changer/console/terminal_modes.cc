#include "changer/console/terminal_modes.h"

#include <cstdio>
#include <cstdlib>

#include <curses.h>

#include <clocale>
#include <optional>

#include "changer/console/screen_size.h"
#include "changer/console/terminal_device.h"
#include "changer/console/terminal_output.h"
#include "common/escaped_text.h"
#include "platform/locale_charset.h"
#include "platform/signal_record.h"
#include "platform/standard_streams.h"
#include "platform/terminal_host.h"

// Last: its capability macros (columns, lines, ...) would clash with our
// names; the two that this file meets are undone.
#include <term.h>
#undef columns
#undef lines

namespace rux {

namespace {

constexpr char WorkingTerms[] = "try TERM=xterm-256color, or TERM=vt100 on a plain terminal";

// What is open, for RestoreTerminal and the signal paths.
struct Session {
  FILE* tty = nullptr;
  int descriptor = -1;  // under tty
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
bool CheckEntry(int fd, WindowSize& size, std::string& error) {
  int status = 0;
  if (setupterm(nullptr, fd, &status) != OK) {
    error = status == -1
                ? "the terminal database cannot be found for " + TermText() + "; " + WorkingTerms
                : "the terminal type " + TermText() + " is unknown; " + WorkingTerms;
    return false;
  }
  const bool hardCopy = tigetflag("hc") > 0;
  const bool usable = !hardCopy && Capability("cup") != nullptr && Capability("clear") != nullptr;
  if (size.width == 0 && size.height == 0) {
    const int width = tigetnum("cols");
    const int height = tigetnum("lines");
    size.width = width > 0 ? width : 0;
    size.height = height > 0 ? height : 0;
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
  const ControllingTerminal terminal = OpenControllingTerminal();
  if (terminal.stream == nullptr) {
    error = "no terminal: /dev/tty cannot be opened";
    return false;
  }
  const int fd = terminal.descriptor;
  std::setlocale(LC_ALL, "");
  // The size comes from the terminal itself, never from COLUMNS or LINES.
  use_env(FALSE);
  use_tioctl(TRUE);
  WindowSize size = TerminalWindowSize(fd);
  if (!CheckEntry(fd, size, error)) {
    std::fclose(terminal.stream);
    return false;
  }
  if (!HoldsContent(size.width, size.height)) {
    error = TooSmallReason("the terminal", size.width, size.height);
    std::fclose(terminal.stream);
    return false;
  }
  if (const std::optional<unsigned char> erase = TerminalEraseCharacter(fd)) facts.erase = *erase;

  // Ours before curses starts, so that it installs none of its own.
  InstallSignalRecorder();
  session.tty = terminal.stream;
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
  session.descriptor = fd;
  facts.columns = size.width;
  facts.rows = size.height;
  facts.utf8 = LocaleIsUtf8();
  return true;
}

bool TerminalHolds(int width, int height) { return COLS >= width && LINES >= height; }

void ResizeToTerminal() {
  const WindowSize size = TerminalWindowSize(session.descriptor);
  if (size.width == 0 || size.height == 0) return;
  resizeterm(size.height, size.width);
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
  session.descriptor = -1;
}

}  // namespace rux
