#include "changer/console/screen_device.h"

#include <windows.h>

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "changer/console/console_cells.h"
#include "changer/console/console_key_record.h"
#include "changer/console/screen_size.h"
#include "common/stop.h"
#include "platform/signal_record.h"
#include "platform/signal_wake-win32.h"

namespace rux {

namespace {

// How long a wait for a key sleeps before it looks again at the window's
// size, which the console does not always report (a window made taller or
// shorter within its buffer).
constexpr DWORD WakeMs = 50;
constexpr DWORD RecordChunk = 64;
// The changer's input mode: keys as they are pressed, no echo, Ctrl-C as a
// key, and the window's resizes; everything else as it was.
constexpr DWORD RawInputMode = ENABLE_WINDOW_INPUT;
constexpr WORD NoticeAttribute = 0x07;
constexpr std::uint8_t AttributeBits = 0xFF;
constexpr char ScreenName[] = "the console window";
constexpr KeyEvent BreakKey{KeyEvent::Kind::Break, 0};

// The window of the screen buffer: where the drawing goes.
struct Window {
  SHORT left = 0;
  SHORT top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Window&) const = default;
};

Window WindowOf(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  return {info.srWindow.Left, info.srWindow.Top, info.srWindow.Right - info.srWindow.Left + 1,
          info.srWindow.Bottom - info.srWindow.Top + 1};
}

// What Open found and RestoreScreen puts back: the input mode, the
// window's content, the cursor.
struct Session {
  HANDLE input = INVALID_HANDLE_VALUE;   // CONIN$, whatever standard input is
  HANDLE output = INVALID_HANDLE_VALUE;  // CONOUT$, whatever standard output is
  DWORD inputMode = 0;
  CONSOLE_SCREEN_BUFFER_INFO start = {};
  CONSOLE_CURSOR_INFO cursor = {};
  std::vector<CHAR_INFO> content;  // the window at start
  bool open = false;
};
Session session;

HANDLE OpenConsole(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

void CloseConsole() {
  if (session.input != INVALID_HANDLE_VALUE) CloseHandle(session.input);
  if (session.output != INVALID_HANDLE_VALUE) CloseHandle(session.output);
  session.input = session.output = INVALID_HANDLE_VALUE;
}

// Writes `cells` (a block of `width` by `height`) into the buffer at the
// window's place, the part `region` only.
void WriteCells(const std::vector<CHAR_INFO>& cells, int width, int height, const Window& window,
                const CellRegion& region) {
  SMALL_RECT target = {static_cast<SHORT>(window.left + region.left),
                       static_cast<SHORT>(window.top + region.top),
                       static_cast<SHORT>(window.left + region.right),
                       static_cast<SHORT>(window.top + region.bottom)};
  WriteConsoleOutputW(session.output, cells.data(),
                      {static_cast<SHORT>(width), static_cast<SHORT>(height)},
                      {static_cast<SHORT>(region.left), static_cast<SHORT>(region.top)}, &target);
}

ConsoleKeyRecord RecordOf(const KEY_EVENT_RECORD& key) {
  ConsoleKeyRecord record;
  record.down = key.bKeyDown != FALSE;
  record.virtualKey = key.wVirtualKeyCode;
  record.scanCode = key.wVirtualScanCode;
  record.character = static_cast<char16_t>(key.uChar.UnicodeChar);
  record.ctrl = (key.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  record.alt = (key.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  return record;
}

// The device on the console window: cells through WriteConsoleOutputW,
// whose attributes are the PC's own, so that no colour is translated and
// no console needs VT sequences; keys from ReadConsoleInputW, which carry
// the PC's scan codes.
class ConsoleWindow final : public ScreenDevice {
 public:
  ConsoleWindow(const Window& window, std::uint8_t startAttribute)
      : columns_(window.width), rows_(window.height), startAttribute_(startAttribute) {}

  int Columns() const override { return columns_; }
  int Rows() const override { return rows_; }
  std::uint8_t StartAttribute() const override { return startAttribute_; }

  void Present(const ScreenGrid& grid) override {
    ActOnSignals();
    if (&grid != &last_) last_ = grid;
    haveGrid_ = true;
    Draw();
  }

  void Bell() override {
    DWORD written = 0;
    WriteConsoleW(session.output, L"\a", 1, &written, nullptr);
  }

  KeyEvent ReadKey() override {
    for (;;) {
      if (ActOnSignals()) return BreakKey;
      while (!keys_.empty()) {
        const KeyEvent key = keys_.front();
        keys_.pop_front();
        // While the window is too small only Ctrl-C counts.
        if (Fits() || key.kind == KeyEvent::Kind::Break) return key;
      }
      // Keys, a recorded console event or the time for a look at the size.
      const std::array<HANDLE, 2> waits = {session.input, SignalWakeEvent()};
      const DWORD count = waits[1] != nullptr ? 2 : 1;
      const DWORD wake = WaitForMultipleObjects(count, waits.data(), FALSE, WakeMs);
      // A console that is gone ends the run as Ctrl-Break does.
      if (wake == WAIT_FAILED || (wake == WAIT_OBJECT_0 && !ReadAvailable())) return BreakKey;
      if (haveGrid_) Draw();  // after a resize
    }
  }

  bool BreakTyped() override {
    if (ActOnSignals()) return true;
    ReadAvailable();
    if (!Fits())
      std::erase_if(keys_, [](const KeyEvent& k) { return k.kind != KeyEvent::Kind::Break; });
    for (const KeyEvent& key : keys_)
      if (key.kind == KeyEvent::Kind::Break) return true;
    return false;
  }

  void DiscardTypeAhead() override {
    ReadAvailable();
    keys_.clear();
  }

  void SuspendForChild() override {
    // The modes found at start (Ctrl-C a signal again, for the child) and
    // the cursor as it was; the child writes on the changer's screen.
    SetConsoleMode(session.input, session.inputMode);
    SetConsoleCursorInfo(session.output, &session.cursor);
  }

  void ResumeAfterChild(const ScreenGrid& grid) override {
    SetConsoleMode(session.input, RawInputMode);
    DiscardTypeAhead();
    last_ = grid;
    haveGrid_ = true;
    window_.reset();  // everything drawn again, over what the child wrote
    Draw();
  }

 private:
  // True when Ctrl-Break was recorded; another recorded stop ends the
  // program here, the console restored first.
  static bool ActOnSignals() {
    DrainSignalWake();
    const int stop = PendingStopSignal();
    if (IsInterruptSignal(stop)) return true;
    if (stop != 0) {
      RestoreScreen();  // whether or not the stop hook has been set yet
      StopBySignal(stop);
    }
    return false;
  }

  bool Fits() const {
    return !haveGrid_ || !window_ || HoldsContent(window_->width, window_->height);
  }

  // Takes every input record there is, without waiting. False when the
  // console cannot be read.
  bool ReadAvailable() {
    DWORD count = 0;
    if (!GetNumberOfConsoleInputEvents(session.input, &count)) return false;
    while (count > 0) {
      std::array<INPUT_RECORD, RecordChunk> records;
      DWORD got = 0;
      if (!ReadConsoleInputW(session.input, records.data(), RecordChunk, &got)) return false;
      for (DWORD i = 0; i < got; ++i) {
        // A resize is followed at the next drawing, which asks the window's size.
        if (records[i].EventType != KEY_EVENT) continue;
        const KEY_EVENT_RECORD& event = records[i].Event.KeyEvent;
        if (const auto key = ConsoleKey(RecordOf(event)))
          keys_.insert(keys_.end(), event.wRepeatCount > 0 ? event.wRepeatCount : 1, *key);
      }
      if (!GetNumberOfConsoleInputEvents(session.input, &count)) return false;
    }
    return true;
  }

  // Brings the window up to date with the last grid; all of it after the
  // window moved or changed its size, the notice while it is too small.
  void Draw() {
    CONSOLE_SCREEN_BUFFER_INFO info = {};
    if (!GetConsoleScreenBufferInfo(session.output, &info)) return;
    const Window window = WindowOf(info);
    if (window_ != window) {
      window_ = window;
      shown_ = {};
      cursor_.reset();
      noticeShown_ = false;
    }
    if (!HoldsContent(window.width, window.height)) {
      if (!noticeShown_) ShowNotice(window);
      return;
    }
    const ConsoleCells cells = CellsForWindow(last_, window.width, window.height);
    if (const auto region = ChangedRegion(shown_, cells)) {
      std::vector<CHAR_INFO> buffer(cells.cells.size());
      for (std::size_t i = 0; i < buffer.size(); ++i) {
        buffer[i].Char.UnicodeChar = static_cast<WCHAR>(cells.cells[i].glyph);
        buffer[i].Attributes = cells.cells[i].attribute;
      }
      WriteCells(buffer, cells.width, cells.height, window, *region);
      shown_ = cells;
    }
    const ConsoleCursor cursor = CursorForWindow(last_, window.width, window.height);
    if (cursor_ != cursor) {
      CONSOLE_CURSOR_INFO look = session.cursor;
      if (cursor.size != 0) look.dwSize = static_cast<DWORD>(cursor.size);
      look.bVisible = cursor.visible ? TRUE : FALSE;
      SetConsoleCursorInfo(session.output, &look);
      SetConsoleCursorPosition(session.output, {static_cast<SHORT>(window.left + cursor.column),
                                                static_cast<SHORT>(window.top + cursor.row)});
      cursor_ = cursor;
    }
  }

  void ShowNotice(const Window& window) {
    std::vector<CHAR_INFO> buffer(static_cast<std::size_t>(window.width) * window.height);
    for (CHAR_INFO& cell : buffer) {
      cell.Char.UnicodeChar = L' ';
      cell.Attributes = NoticeAttribute;
    }
    const std::string notice = SizeNotice(window.width, window.height);
    for (std::size_t i = 0; i < notice.size(); ++i)
      buffer[i].Char.UnicodeChar = static_cast<WCHAR>(notice[i]);
    WriteCells(buffer, window.width, window.height, window,
               {0, 0, window.width - 1, window.height - 1});
    CONSOLE_CURSOR_INFO look = session.cursor;
    look.bVisible = TRUE;
    SetConsoleCursorInfo(session.output, &look);
    SetConsoleCursorPosition(session.output,
                             {static_cast<SHORT>(window.left + notice.size()), window.top});
    noticeShown_ = true;
  }

  int columns_;
  int rows_;
  std::uint8_t startAttribute_;
  ScreenGrid last_;
  bool haveGrid_ = false;
  std::optional<Window> window_;  // as last drawn on; unknown after a child
  ConsoleCells shown_;            // what the window shows of the grid
  std::optional<ConsoleCursor> cursor_;
  bool noticeShown_ = false;
  std::deque<KeyEvent> keys_;
};

}  // namespace

std::unique_ptr<ScreenDevice> ScreenDevice::Open(std::string& error) {
  session.input = OpenConsole(L"CONIN$");
  session.output = OpenConsole(L"CONOUT$");
  if (session.input == INVALID_HANDLE_VALUE || session.output == INVALID_HANDLE_VALUE ||
      !GetConsoleMode(session.input, &session.inputMode) ||
      !GetConsoleScreenBufferInfo(session.output, &session.start) ||
      !GetConsoleCursorInfo(session.output, &session.cursor)) {
    CloseConsole();
    error = "no console: CONIN$ and CONOUT$ cannot be opened";
    return nullptr;
  }
  const Window window = WindowOf(session.start);
  if (!HoldsContent(window.width, window.height)) {
    CloseConsole();
    error = TooSmallReason(ScreenName, window.width, window.height);
    return nullptr;
  }
  // The console can tell the colour under its cursor, which the screen
  // starts in.
  WORD attribute = session.start.wAttributes;
  DWORD read = 0;
  ReadConsoleOutputAttribute(session.output, &attribute, 1, session.start.dwCursorPosition, &read);
  session.content.resize(static_cast<std::size_t>(window.width) * window.height);
  SMALL_RECT area = session.start.srWindow;
  // A content that cannot be read (older consoles refuse blocks over 64 KB)
  // is not put back: the window keeps the program's last screen instead of
  // being blanked.
  if (!ReadConsoleOutputW(session.output, session.content.data(),
                          {static_cast<SHORT>(window.width), static_cast<SHORT>(window.height)},
                          {0, 0}, &area))
    session.content.clear();

  InstallSignalRecorder();
  SetConsoleMode(session.input, RawInputMode);
  session.open = true;
  return std::make_unique<ConsoleWindow>(window,
                                         static_cast<std::uint8_t>(attribute & AttributeBits));
}

void RestoreScreen() {
  if (!session.open) return;
  session.open = false;
  SetConsoleMode(session.input, session.inputMode);
  const Window window = WindowOf(session.start);
  SMALL_RECT area = session.start.srWindow;
  if (!session.content.empty())
    WriteConsoleOutputW(session.output, session.content.data(),
                        {static_cast<SHORT>(window.width), static_cast<SHORT>(window.height)},
                        {0, 0}, &area);
  SetConsoleCursorInfo(session.output, &session.cursor);
  SetConsoleCursorPosition(session.output, session.start.dwCursorPosition);
  CloseConsole();
}

}  // namespace rux
