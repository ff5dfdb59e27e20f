/*
 * Runs a program in a pseudo-terminal and plays the terminal's side of it through libvterm. Output
 * travels in two steps: Pump reads from the master into log_ and unfed_, and Feed then hands
 * unfed_ to the emulator one byte at a time, so the log can be ahead of the screen. Keys and the
 * emulator's replies go the other way, through WriteAll to the same master. The waiting methods
 * drive both steps; without them, Resize or WaitExit, the screen does not change. Rows and columns
 * are 1-based outside and 0-based towards libvterm.
 */
#include "tests/pty_terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include "tests/program_runner.h"

namespace rux::test {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t ReadChunk = 4096;
// The longest single wait for output, so that a silent program still has its deadline and its exit
// looked at about every 20 ms.
constexpr std::chrono::milliseconds PollSlice(20);
constexpr int SignalExitBase = 128;
constexpr char DefaultPath[] = "/usr/local/bin:/usr/bin:/bin";
// The terminal is UTF-8, as every terminal emulator of today is.
constexpr char Locale[] = "C.UTF-8";

int ColourIndex(const VTermColor& colour, bool isForeground) {
  // Asked before the index: libvterm marks a default colour with a flag beside the colour's kind,
  // so a default can also carry an index or RGB value.
  if (isForeground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return DefaultColour;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return RgbColour;
}

// Encodes by range, with six bits in each continuation byte: U+00E9 gives 0xC0 | 3 and 0x80 |
// 0x29, the bytes C3 A9.
void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the program has gone; what it did not read is lost
    }
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

struct EmulatorCallbacks {
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* terminal = static_cast<PtyTerminal*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) terminal->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) terminal->cursorShape_ = value->number;
    if (prop == VTERM_PROP_ALTSCREEN) terminal->altScreen_ = value->boolean != 0;
    return 1;
  }
  // The entries go by position, and the fourth is the one for terminal properties.
  static constexpr VTermScreenCallbacks Table = {
      nullptr, nullptr, nullptr, &SetTermProp, nullptr, nullptr, nullptr, nullptr,
  };
};

PtyTerminal::PtyTerminal(const Options& options, const std::vector<std::string>& arguments)
    : columns_(options.columns), rows_(options.rows) {
  // The launcher's programs have no pseudo-terminal: a case that needs one
  // must be left out where they run, not pass on this build's program.
  if (ProgramLauncher() != nullptr)
    throw std::runtime_error("a pseudo-terminal case cannot run the launcher's program");
  std::vector<std::string> environment = {
      "TERM=xterm-256color",
      std::string("PATH=") + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : DefaultPath),
      std::string("LANG=") + Locale,
  };
  for (const auto& [name, value] : options.env) {
    const std::string prefix = name + "=";
    // Drops the entry of the same name first, so that the program never sees a name twice; of two
    // entries in options.env the later one wins.
    std::erase_if(environment, [&](const std::string& entry) { return entry.starts_with(prefix); });
    environment.push_back(prefix + value);
  }
  std::vector<char*> envp;
  // These pointers lead into the strings, so neither vector of strings may change between here and
  // execve.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = {options.binary};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  winsize size = {};
  size.ws_col = static_cast<unsigned short>(columns_);
  size.ws_row = static_cast<unsigned short>(rows_);
  // The modes the terminal starts in, known before the program can change them.
  int probeMaster = -1, probeSlave = -1;
  if (openpty(&probeMaster, &probeSlave, nullptr, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  tcgetattr(probeSlave, &modesBefore_);
  close(probeSlave);
  close(probeMaster);
  // The child starts with the modes just probed, which makes ModesBefore true of its own terminal
  // as well.
  child_ = forkpty(&master_, nullptr, &modesBefore_, &size);
  if (child_ < 0) throw std::runtime_error("forkpty failed");
  if (child_ == 0) {
    // A directory that cannot be entered and a binary that cannot be started both show up as exit
    // code 127, not as an exception.
    if (chdir(options.directory.c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // Programs started later must not inherit the master, or their copy would keep this terminal
  // open after the destructor closes it.
  fcntl(master_, F_SETFD, FD_CLOEXEC);

  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  // Set before the reset, so that the properties the reset reports reach the fields. The emulator
  // keeps `this`, which must therefore stay at its address.
  vterm_screen_set_callbacks(screen_, &EmulatorCallbacks::Table, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

PtyTerminal::~PtyTerminal() {
  // A child already reaped is left alone, since its process number may belong to another process
  // by now.
  if (!exited_ && child_ > 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (vterm_ != nullptr) vterm_free(vterm_);
}

void PtyTerminal::Type(std::string_view bytes) { WriteAll(master_, bytes); }

void PtyTerminal::SendKey(int vtermKey) {
  // The emulator only queues the key's bytes; SendEmulatorOutput then carries them to the program.
  vterm_keyboard_key(vterm_, static_cast<VTermKey>(vtermKey), VTERM_MOD_NONE);
  SendEmulatorOutput();
}

void PtyTerminal::Enter() { SendKey(VTERM_KEY_ENTER); }
void PtyTerminal::Escape() { SendKey(VTERM_KEY_ESCAPE); }
void PtyTerminal::Backspace() { SendKey(VTERM_KEY_BACKSPACE); }
void PtyTerminal::Tab() { SendKey(VTERM_KEY_TAB); }
void PtyTerminal::Left() { SendKey(VTERM_KEY_LEFT); }
void PtyTerminal::Right() { SendKey(VTERM_KEY_RIGHT); }
void PtyTerminal::Up() { SendKey(VTERM_KEY_UP); }
void PtyTerminal::Down() { SendKey(VTERM_KEY_DOWN); }
void PtyTerminal::Home() { SendKey(VTERM_KEY_HOME); }
void PtyTerminal::End() { SendKey(VTERM_KEY_END); }
void PtyTerminal::FunctionKey(int number) { SendKey(VTERM_KEY_FUNCTION(number)); }
void PtyTerminal::Ctrl(char letter) {
  // Keeps the low five bits, so either case works: 'C' (0x43) and 'c' (0x63) both give 3.
  const char code = static_cast<char>(letter & 0x1F);
  Type(std::string_view(&code, 1));
}

// Replies the emulator owes the program, and the bytes of keys, go back
// through the pseudo-terminal.
void PtyTerminal::SendEmulatorOutput() {
  char buffer[ReadChunk];
  std::size_t n;
  while ((n = vterm_output_read(vterm_, buffer, sizeof buffer)) > 0)
    WriteAll(master_, std::string_view(buffer, n));
}

// After an early stop fed_ marks where the next call goes on; the buffer is emptied only once all
// of it is in the emulator.
bool PtyTerminal::Feed(const std::function<bool()>* until) {
  while (fed_ < unfed_.size()) {
    vterm_input_write(vterm_, unfed_.data() + fed_, 1);
    ++fed_;
    SendEmulatorOutput();
    if (until != nullptr && (*until)()) return true;
  }
  unfed_.clear();
  fed_ = 0;
  return false;
}

bool PtyTerminal::Pump(std::chrono::milliseconds wait) {
  if (closed_) return false;
  pollfd watch = {master_, POLLIN, 0};
  const int ready = poll(&watch, 1, static_cast<int>(wait.count()));
  // Silence within the wait counts as still open; false is kept for a closed terminal.
  if (ready <= 0) return true;
  char buffer[ReadChunk];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) {  // EIO: every holder of the terminal side has closed it
    closed_ = true;
    return false;
  }
  log_.append(buffer, static_cast<std::size_t>(n));
  unfed_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

// The predicate is tested at the start and after each byte fed, not while the program is silent. A
// condition outside the screen, such as a file's existence, is thus noticed only with the next
// output.
bool PtyTerminal::WaitFor(const std::function<bool()>& predicate,
                          std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  if (predicate()) return true;
  for (;;) {
    if (Feed(&predicate)) return true;
    if (Clock::now() >= deadline) return false;
    // After the close, bytes read earlier may still be unfed, and they get their chance to satisfy
    // the predicate.
    if (!Pump(PollSlice)) return Feed(&predicate);
  }
}

bool PtyTerminal::WaitForText(int row, int column, std::string_view text,
                              std::chrono::milliseconds timeout) {
  int cells = 0;  // one per character: UTF-8 continuation bytes start none
  // Counts "é" (C3 A9) as one cell: C3 & C0 is C0 and counts, A9 & C0 is 80 and does not.
  for (unsigned char byte : text) cells += (byte & 0xC0) != 0x80;
  return WaitFor([&] { return Text(row, column, cells) == text; }, timeout);
}

ScreenCell PtyTerminal::Cell(int row, int column) const {
  VTermScreenCell cell = {};
  ScreenCell out;
  // A position outside the screen yields a default blank cell.
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell)) return out;
  out.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  out.fg = ColourIndex(cell.fg, true);
  out.bg = ColourIndex(cell.bg, false);
  out.bold = cell.attrs.bold != 0;
  out.blink = cell.attrs.blink != 0;
  return out;
}

std::string PtyTerminal::Text(int row, int column, int length) const {
  std::string out;
  for (int c = column; c < column + length && c <= columns_; ++c)
    AppendUtf8(out, Cell(row, c).glyph);
  return out;
}

CursorPosition PtyTerminal::Cursor() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return {pos.row + 1, pos.col + 1};
}

void PtyTerminal::Resize(int columns, int rows) {
  // Output already read was laid out for the old size, so it goes in before the emulator changes.
  Feed(nullptr);
  columns_ = columns;
  rows_ = rows;
  vterm_set_size(vterm_, rows, columns);
  winsize size = {};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &size);
}

termios PtyTerminal::Modes() const {
  termios modes = {};
  tcgetattr(master_, &modes);
  return modes;
}

void PtyTerminal::Signal(int signal) {
  if (!exited_) kill(child_, signal);
}

// Collects the exit status once and returns true from then on; false means the child has not been
// collected.
bool PtyTerminal::Reap(bool block) {
  if (exited_) return true;
  int status = 0;
  const pid_t done = waitpid(child_, &status, block ? 0 : WNOHANG);
  if (done != child_) return false;
  exited_ = true;
  // A program ended by SIGTERM (15) gives 143.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : SignalExitBase + WTERMSIG(status);
  return true;
}

int PtyTerminal::WaitExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!Reap(false)) {
    if (Clock::now() >= deadline) {
      kill(child_, SIGKILL);
      Reap(true);
      return -1;
    }
    // Reading goes on during the wait, because a program whose output fills the terminal's buffer
    // would block and never exit.
    Pump(PollSlice);
    Feed(nullptr);
  }
  // The program is gone; take in what it wrote last.
  for (;;) {
    pollfd watch = {master_, POLLIN, 0};
    // Pump also returns true when nothing came, so poll decides here whether more is waiting. Not
    // waiting for the close keeps a descendant that still holds the terminal from stalling the
    // test.
    if (poll(&watch, 1, 0) <= 0 || !Pump(std::chrono::milliseconds(0))) break;
  }
  Feed(nullptr);
  tcgetattr(master_, &modesAfter_);
  return exitCode_;
}

}  // namespace rux::test
