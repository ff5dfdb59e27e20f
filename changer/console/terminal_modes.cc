#include "changer/console/terminal_modes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <curses.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>

#include "changer/console/terminal_device.h"
#include "common/stop.h"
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
constexpr int MinColumns = 80;
constexpr int MinRows = 24;
constexpr char WorkingTerms[] = "try TERM=xterm-256color, or TERM=vt100 on a plain terminal";

// What is open, for RestoreTerminal and the signal paths.
struct Session {
  FILE* tty = nullptr;
  SCREEN* screen = nullptr;
  int style = 0;                     // cursor style on display; 0 is the one found at start
  const char* setStyle = nullptr;    // terminfo Ss
  const char* resetStyle = nullptr;  // terminfo Se
};
Session session;

bool Defined(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

const char* Capability(const char* name) {
  const char* value = tigetstr(name);
  return Defined(value) ? value : nullptr;
}

void Send(const std::string& bytes) {
  if (session.tty == nullptr) return;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t wrote = write(fileno(session.tty), bytes.data() + sent, bytes.size() - sent);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    sent += static_cast<std::size_t>(wrote);
  }
}

std::string* captured = nullptr;  // where AppendCapability's output goes

int Capture(int byte) {
  captured->push_back(static_cast<char>(byte));
  return byte;
}

void SendStyle(int style) {
  std::string bytes;
  if (style == 0)
    AppendCapability(bytes, session.resetStyle);
  else if (session.setStyle != nullptr)
    AppendCapability(bytes, tiparm(session.setStyle, style));
  Send(bytes);
}

// Plain colours and a visible cursor for whoever writes next.
void SendPlainPen() {
  std::string bytes;
  AppendCapability(bytes, Capability("sgr0"));
  AppendCapability(bytes, Capability("cnorm"));
  Send(bytes);
}

// The terminal's own cursor while someone else has the terminal.
void PutStartStyleBack() {
  if (session.style != 0) SendStyle(0);
}

void BringStyleBack() {
  if (session.style != 0) SendStyle(session.style);
}

std::string TermText() {
  const char* term = std::getenv("TERM");
  return term == nullptr ? std::string("TERM (not set)") : "TERM=" + std::string(term);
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

void ResizeToTerminal() {
  winsize size = {};
  if (ioctl(fileno(session.tty), TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
    return;
  resizeterm(size.ws_row, size.ws_col);
}

// Ctrl-Z from outside: the shell gets its terminal while the program stops.
void StopUntilResumed() {
  PutStartStyleBack();
  SendPlainPen();
  def_prog_mode();
  endwin();
  RestoreDefaultAction(SIGTSTP);
  raise(SIGTSTP);
  RecordSignal(SIGTSTP);
  reset_prog_mode();
  refresh();  // curses takes its screen back; the caller repaints the grid on it
  BringStyleBack();
}

}  // namespace

void AppendCapability(std::string& out, const char* capability) {
  if (capability == nullptr) return;
  captured = &out;
  tputs(capability, 1, Capture);
  captured = nullptr;
}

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
  if (size.ws_col < MinColumns || size.ws_row < MinRows) {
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
  session.setStyle = Capability("Ss");
  session.resetStyle = Capability("Se");
  facts.descriptor = fd;
  facts.columns = size.ws_col;
  facts.rows = size.ws_row;
  facts.utf8 = LocaleIsUtf8();
  return true;
}

SignalOutcome TakeSignals() {
  SignalOutcome outcome;
  DrainSignalWake();
  const int stop = PendingStopSignal();
  if (stop == SIGINT)
    outcome.interrupt = true;
  else if (stop != 0) {
    RestoreTerminal();  // whether or not the stop hook has been set yet
    StopBySignal(stop);
  }
  if (TakeSuspendRequest()) {
    StopUntilResumed();
    outcome.repaint = true;
  }
  if (TakeResizeRequest()) {
    ResizeToTerminal();
    outcome.repaint = true;
  }
  return outcome;
}

bool TerminalHolds(int width, int height) { return COLS >= width && LINES >= height; }

void SetCursorStyle(int style) {
  if (style == session.style) return;
  session.style = style;
  SendStyle(style);
}

void HandTerminalToChild() {
  PutStartStyleBack();
  SendPlainPen();
  def_prog_mode();
  // Only the modes: the child writes on the changer's own screen, which the
  // repaint afterwards wipes, instead of on the shell's.
  reset_shell_mode();
  std::fflush(session.tty);
}

void TakeTerminalBack() {
  reset_prog_mode();
  flushinp();
  BringStyleBack();
}

void RestoreTerminal() {
  if (session.screen == nullptr) return;
  PutStartStyleBack();
  session.style = 0;
  SendPlainPen();
  endwin();
  delscreen(session.screen);
  session.screen = nullptr;
  std::fclose(session.tty);
  session.tty = nullptr;
}

}  // namespace rux
