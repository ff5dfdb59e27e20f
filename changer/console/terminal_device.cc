#include "changer/console/terminal_device.h"

#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <curses.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "common/cp437.h"
#include "platform/host_file.h"

namespace rux {

namespace {

constexpr int MinColumns = 80;
constexpr int MinRows = 24;
constexpr int EscapeDelayMs = 25;  // long enough for a sequence, short enough for a bare Esc
constexpr std::uint8_t DefaultStartAttribute = 0x07;
constexpr int SteadyUnderline = 4;  // DECSCUSR shape
constexpr char TtyPath[] = "/dev/tty";

constexpr std::uint8_t KeyEnter = 13;
constexpr std::uint8_t KeyBackspace = 8;
constexpr wint_t CtrlC = 3;
constexpr wint_t FirstNonAscii = 128;

// PC colour numbers 0-7 (black, blue, green, cyan, red, magenta, brown, grey)
// in curses' order.
constexpr std::array<short, 8> CursesColour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                               COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                               COLOR_YELLOW, COLOR_WHITE};
constexpr int BrightOffset = 8;
constexpr std::uint8_t BrightBit = 0x08;
constexpr std::uint8_t BlinkBit = 0x80;
constexpr int BackgroundShift = 4;
constexpr std::uint8_t ColourMask = 0x07;
constexpr std::uint8_t ForegroundMask = 0x0F;

struct KeyMapping {
  int cursesKey;
  KeyEvent event;
};

constexpr KeyEvent Plain(std::uint8_t code) { return {KeyEvent::Kind::Plain, code}; }
constexpr KeyEvent Extended(std::uint8_t scan) { return {KeyEvent::Kind::Extended, scan}; }

// Function keys and the editing block, as the PC keyboard reports them.
const KeyMapping KeyTable[] = {
    {KEY_ENTER, Plain(KeyEnter)}, {KEY_BACKSPACE, Plain(KeyBackspace)},
    {KEY_LEFT, Extended(75)},     {KEY_RIGHT, Extended(77)},
    {KEY_UP, Extended(72)},       {KEY_DOWN, Extended(80)},
    {KEY_HOME, Extended(71)},     {KEY_END, Extended(79)},
    {KEY_PPAGE, Extended(73)},    {KEY_NPAGE, Extended(81)},
    {KEY_IC, Extended(82)},       {KEY_DC, Extended(83)},
    {KEY_F(1), Extended(59)},     {KEY_F(2), Extended(60)},
    {KEY_F(3), Extended(61)},     {KEY_F(4), Extended(62)},
    {KEY_F(5), Extended(63)},     {KEY_F(6), Extended(64)},
    {KEY_F(7), Extended(65)},     {KEY_F(8), Extended(66)},
    {KEY_F(9), Extended(67)},     {KEY_F(10), Extended(68)},
    {KEY_F(11), Extended(133)},   {KEY_F(12), Extended(134)},
};

// What is open, for RestoreTerminal and the signal handlers.
struct Session {
  FILE* tty = nullptr;
  SCREEN* screen = nullptr;
  const char* resetShape = nullptr;  // terminfo Se, once a shape has been set
};
Session session;

void RestoreOnSignal(int signal) {
  DiscardPendingTemporary();
  RestoreTerminal();
  // SA_RESETHAND has put back the default action: die of the same signal.
  std::raise(signal);
}

void IgnoreSignal(int) {}

void InstallHandler(int signal, void (*handler)(int), int flags) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

class CursesTerminal final : public TerminalDevice {
 public:
  CursesTerminal(int columns, int rows, cc_t erase)
      : columns_(columns), rows_(rows), erase_(erase) {}

  int Columns() const override { return columns_; }
  int Rows() const override { return rows_; }
  std::uint8_t StartAttribute() const override { return DefaultStartAttribute; }

  void Present(const ScreenGrid& grid) override {
    if (shown_.size() != grid.cells.size()) shown_.assign(grid.cells.size(), std::nullopt);
    for (int row = 1; row <= grid.rows; ++row) {
      for (int column = 1; column <= grid.columns; ++column) {
        const std::size_t index =
            static_cast<std::size_t>(row - 1) * grid.columns + static_cast<std::size_t>(column - 1);
        const Cell& cell = grid.cells[index];
        if (shown_[index] == cell) continue;
        Draw(column, row, cell);
        shown_[index] = cell;
      }
    }
    move(grid.cursorRow - 1, grid.cursorColumn - 1);
    const bool visible = grid.CursorVisible();
    if (visible != cursorVisible_) {
      curs_set(visible ? 1 : 0);
      cursorVisible_ = visible;
    }
    refresh();
    if (visible && grid.cursorShapeSet) SetUnderlineShape();
  }

  void Bell() override { beep(); }

  KeyEvent ReadKey() override {
    for (;;) {
      if (!typedAhead_.empty()) {
        const KeyEvent key = typedAhead_.front();
        typedAhead_.pop_front();
        return key;
      }
      wint_t ch = 0;
      const int kind = wget_wch(stdscr, &ch);
      if (kind == ERR) {
        if (errno == EINTR) continue;
        // The terminal is gone (hung up, end of input): end as Ctrl-Break
        // does rather than spin on a dead line.
        return KeyEvent{KeyEvent::Kind::Break, 0};
      }
      if (const auto key = Map(kind, ch)) return *key;
    }
  }

  bool BreakTyped() override {
    nodelay(stdscr, TRUE);
    wint_t ch = 0;
    int kind;
    while ((kind = wget_wch(stdscr, &ch)) != ERR)
      if (const auto key = Map(kind, ch)) typedAhead_.push_back(*key);
    nodelay(stdscr, FALSE);
    for (const KeyEvent& key : typedAhead_)
      if (key.kind == KeyEvent::Kind::Break) return true;
    return false;
  }

  void DiscardTypeAhead() override {
    typedAhead_.clear();
    flushinp();
  }

  void SuspendForChild() override {
    def_prog_mode();
    endwin();
  }

  void ResumeAfterChild(const ScreenGrid& grid) override {
    reset_prog_mode();
    DiscardTypeAhead();
    shown_.clear();
    clearok(curscr, TRUE);
    Present(grid);
  }

 private:
  std::optional<KeyEvent> Map(int kind, wint_t ch) const {
    if (kind == KEY_CODE_YES) {
      for (const KeyMapping& mapping : KeyTable)
        if (mapping.cursesKey == static_cast<int>(ch)) return mapping.event;
      return std::nullopt;  // KEY_RESIZE and keys the console has no use for
    }
    if (ch == CtrlC) return KeyEvent{KeyEvent::Kind::Break, 0};
    if (ch == erase_) return Plain(KeyBackspace);
    if (ch == 0) return std::nullopt;  // a plain 0 would read as the start of an extended key
    if (ch < FirstNonAscii) return Plain(static_cast<std::uint8_t>(ch));
    if (const auto byte = UnicodeToCp437(static_cast<char32_t>(ch))) return Plain(*byte);
    return std::nullopt;
  }

  void Draw(int column, int row, const Cell& cell) {
    const wchar_t glyph[] = {static_cast<wchar_t>(Cp437ScreenGlyph(cell.glyph)), L'\0'};
    attr_t attributes = (cell.attribute & BlinkBit) ? A_BLINK : A_NORMAL;
    const std::uint8_t foreground = cell.attribute & ForegroundMask;
    short fg = CursesColour[foreground & ColourMask];
    if (foreground & BrightBit) {
      if (COLORS >= 16)
        fg = static_cast<short>(fg + BrightOffset);
      else
        attributes |= A_BOLD;
    }
    const short bg = CursesColour[(cell.attribute >> BackgroundShift) & ColourMask];
    cchar_t out;
    setcchar(&out, glyph, attributes, PairFor(fg, bg), nullptr);
    mvadd_wch(row - 1, column - 1, &out);  // ERR in the last cell only means the cursor stayed
  }

  // Colour pairs are made as the screen first needs them.
  short PairFor(short fg, short bg) {
    const auto key = std::make_pair(fg, bg);
    if (const auto it = pairs_.find(key); it != pairs_.end()) return it->second;
    short pair;
    if (static_cast<int>(pairs_.size()) + 1 < COLOR_PAIRS) {
      pair = static_cast<short>(pairs_.size() + 1);
      init_pair(pair, fg, bg);
    } else {
      // An 8-colour terminal has one pair fewer than the 64 combinations;
      // pair 0 is grey on black without use_default_colors.
      pair = 0;
    }
    pairs_.emplace(key, pair);
    return pair;
  }

  void SetUnderlineShape() {
    if (shapeSet_) return;
    shapeSet_ = true;
    char* set = tigetstr("Ss");
    char* reset = tigetstr("Se");
    if (set == nullptr || set == reinterpret_cast<char*>(-1)) return;
    std::fputs(tparm(set, SteadyUnderline, 0, 0, 0, 0, 0, 0, 0, 0), session.tty);
    std::fflush(session.tty);
    if (reset != nullptr && reset != reinterpret_cast<char*>(-1)) session.resetShape = reset;
  }

  int columns_;
  int rows_;
  wint_t erase_;
  std::vector<std::optional<Cell>> shown_;  // what the terminal shows; empty before the first draw
  std::map<std::pair<short, short>, short> pairs_;
  std::deque<KeyEvent> typedAhead_;
  bool cursorVisible_ = true;
  bool shapeSet_ = false;
};

}  // namespace

std::unique_ptr<TerminalDevice> TerminalDevice::Open(std::string& error) {
  const int fd = open(TtyPath, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = "ruxtint: no terminal: /dev/tty cannot be opened";
    return nullptr;
  }
  winsize size = {};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col < MinColumns || size.ws_row < MinRows) {
    error = "ruxtint: the terminal is " + std::to_string(size.ws_col) + "x" +
            std::to_string(size.ws_row) + "; it needs at least 80 columns and 24 rows";
    close(fd);
    return nullptr;
  }
  termios modes = {};
  const cc_t erase = tcgetattr(fd, &modes) == 0 ? modes.c_cc[VERASE] : cc_t{127};

  InstallHandler(SIGTERM, RestoreOnSignal, SA_RESETHAND);
  InstallHandler(SIGHUP, RestoreOnSignal, SA_RESETHAND);
  // A handler of our own keeps curses from catching resizes: the grid keeps its size.
  InstallHandler(SIGWINCH, IgnoreSignal, SA_RESTART);

  std::setlocale(LC_ALL, "");
  session.tty = fdopen(fd, "r+");
  if (session.tty == nullptr) {
    close(fd);
    error = "ruxtint: no terminal: /dev/tty cannot be opened";
    return nullptr;
  }
  session.screen = newterm(nullptr, session.tty, session.tty);
  if (session.screen == nullptr) {
    std::fclose(session.tty);
    session.tty = nullptr;
    error = "ruxtint: the terminal type (TERM) is unknown";
    return nullptr;
  }
  set_term(session.screen);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(EscapeDelayMs);
  start_color();
  return std::make_unique<CursesTerminal>(COLS, LINES, erase);
}

void RestoreTerminal() {
  if (session.screen == nullptr) return;
  if (session.resetShape != nullptr) {
    std::fputs(session.resetShape, session.tty);
    std::fflush(session.tty);
  }
  curs_set(1);
  endwin();
  delscreen(session.screen);
  session.screen = nullptr;
  std::fclose(session.tty);
  session.tty = nullptr;
  session.resetShape = nullptr;
}

}  // namespace rux
