#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <termios.h>

struct VTerm;
struct VTermScreen;

namespace rux::test {

struct EmulatorCallbacks;

// A colour as the terminal under test holds it: an xterm palette index
// (0-255), or one of these.
constexpr int DefaultColour = -1;  // the terminal's default, never set by the program
constexpr int RgbColour = -2;      // a direct colour

// One cell of the emulated screen.
struct ScreenCell {
  char32_t glyph = U' ';  // a blank for a cell never written or erased
  int fg = DefaultColour;
  int bg = DefaultColour;
  bool bold = false;
  bool blink = false;
  bool operator==(const ScreenCell&) const = default;
};

// How an xterm-like terminal numbers the PC colours 0-15.
inline constexpr std::array<int, 16> Xterm = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

struct CursorPosition {
  int row = 1;
  int column = 1;
  bool operator==(const CursorPosition&) const = default;
};

// A program run in a pseudo-terminal with a terminal emulator (libvterm) on
// the other side: keys are typed into it, its screen is read back cell by
// cell. Rows and columns are 1-based, as the program's own layout counts them.
class PtyTerminal {
 public:
  struct Options {
    std::string binary;
    std::string directory;  // the program's current directory
    // Beside TERM=xterm-256color, PATH and LANG=C.UTF-8; an entry here replaces those.
    std::vector<std::pair<std::string, std::string>> env;
    int columns = 80;
    int rows = 25;
  };

  // Starts the program with its standard input, output and error on the
  // pseudo-terminal, which is also its controlling terminal.
  // `arguments` follow the program name on its command line.
  explicit PtyTerminal(const Options& options, const std::vector<std::string>& arguments = {});
  ~PtyTerminal();  // kills the program if it still runs
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Bytes typed as they are, e.g. "abc\r".
  void Type(std::string_view bytes);
  // Keys as the emulator encodes them in its current modes (cursor keys
  // in application mode once the program has asked for it).
  void Enter();
  void Escape();
  void Backspace();
  void Tab();
  void Left();
  void Right();
  void Up();
  void Down();
  void Home();
  void End();
  void FunctionKey(int number);
  void CtrlC() { Type("\x03"); }
  void Ctrl(char letter);

  // Feeds the program's output into the emulator, byte by byte, until
  // `predicate` holds or `timeout` passes; false on timeout or when the
  // program ended first without the predicate holding. The screen stands
  // still at the first moment the predicate holds, so that states the
  // program passes through quickly can be checked; the next wait goes on
  // from there.
  bool WaitFor(const std::function<bool()>& predicate,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Waits until the text at (row, column) reads `text`.
  bool WaitForText(int row, int column, std::string_view text,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20));

  // The screen as UTF-8; blanks as spaces.
  std::string Text(int row, int column, int length) const;
  std::string Row(int row) const { return Text(row, 1, columns_); }
  ScreenCell Cell(int row, int column) const;
  CursorPosition Cursor() const;
  bool CursorVisible() const { return cursorVisible_; }
  int CursorShape() const { return cursorShape_; }  // VTERM_PROP_CURSORSHAPE_*
  // True while the program has the alternate screen; the shell's own screen
  // comes back when it leaves it.
  bool AltScreen() const { return altScreen_; }

  // Gives the terminal a new size, as a window manager does: the emulator
  // takes it after the output read so far, and the program gets SIGWINCH.
  void Resize(int columns, int rows);

  // Sends `signal` to the program.
  void Signal(int signal);

  // Waits for the program to end, reading its output until then. Returns
  // its exit code, 128 + the signal when a signal killed it, -1 when it was
  // still running after `timeout` (it is killed then).
  int WaitExit(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // The pseudo-terminal's modes as the program left them (valid after
  // WaitExit) and as they were before it started.
  const termios& ModesAfterExit() const { return modesAfter_; }
  const termios& ModesBefore() const { return modesBefore_; }
  // The pseudo-terminal's modes now.
  termios Modes() const;

  // Every byte the program wrote to the terminal.
  const std::string& Log() const { return log_; }

  int Columns() const { return columns_; }
  int RowCount() const { return rows_; }

 private:
  // Reads what the program has written within `wait`. Returns false once
  // the terminal side is closed.
  bool Pump(std::chrono::milliseconds wait);
  // Feeds the bytes read but not yet shown into the emulator; stops early,
  // returning true, as soon as `until` holds.
  bool Feed(const std::function<bool()>* until);
  void SendEmulatorOutput();
  void SendKey(int vtermKey);
  bool Reap(bool block);
  friend struct EmulatorCallbacks;

  int columns_;
  int rows_;
  int master_ = -1;
  pid_t child_ = -1;
  bool exited_ = false;
  int exitCode_ = -1;
  bool closed_ = false;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string log_;
  std::string unfed_;  // read from the program, not yet in the emulator
  std::size_t fed_ = 0;
  termios modesBefore_ = {};
  termios modesAfter_ = {};
  bool cursorVisible_ = true;
  int cursorShape_ = 0;
  bool altScreen_ = false;
};

}  // namespace rux::test
