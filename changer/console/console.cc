/*
 * Keeps the screen as a grid in memory: output changes cells and cursor there and marks the grid
 * dirty, and Present passes it to the device. Text and clearing operations first look for a break,
 * so a pending one ends the program before anything more is drawn; colour and cursor changes do
 * not look. Input goes through WaitKey, which yields one byte a call, and EditLine builds its line
 * editing on it. A break seen by either side is kept in breakPending_ until ActOnBreak handles it.
 */
#include "changer/console/console.h"

#include <algorithm>
#include <utility>

namespace rux {

namespace {

constexpr std::uint8_t Blank = ' ';
constexpr std::uint8_t BlinkBit = 0x80;
constexpr std::uint8_t BackgroundBits = 0x70;
constexpr std::uint8_t ForegroundBits = 0x0F;
constexpr std::uint8_t ColourBits = 0x7F;
constexpr int BackgroundShift = 4;

constexpr std::uint8_t HiddenCursorLine = 32;
constexpr std::uint8_t UnderlineStart = 6;
constexpr std::uint8_t UnderlineEnd = 7;

// Bytes with an effect of their own on screen output.
constexpr std::uint8_t Bel = 7;
constexpr std::uint8_t Bs = 8;
constexpr std::uint8_t Lf = 10;
constexpr std::uint8_t Cr = 13;

// Keys the line editor knows.
constexpr std::uint8_t KeyExtended = 0;
constexpr std::uint8_t KeyCtrlA = 1;
constexpr std::uint8_t KeyCtrlD = 4;
constexpr std::uint8_t KeyCtrlF = 6;
constexpr std::uint8_t KeyBackspace = 8;
constexpr std::uint8_t KeyEnter = 13;
constexpr std::uint8_t KeyCtrlS = 19;
constexpr std::uint8_t KeyEsc = 27;
constexpr std::uint8_t FirstPrintable = 32;

constexpr char BreakEcho[] = "^C";

}  // namespace

Console::Console(ConsoleDevice& device, int columns, int rows, std::uint8_t startAttribute,
                 std::function<void()> onBreak)
    : device_(device), onBreak_(std::move(onBreak)), attribute_(startAttribute & ColourBits) {
  grid_.columns = columns;
  grid_.rows = rows;
  grid_.cells.assign(static_cast<std::size_t>(columns) * rows, Cell{Blank, attribute_});
}

// Values up to 15 clear the blink bit; above that the low four bits give the colour and blinking
// is turned on. On black, 20 becomes 0x84 and 16 becomes 0x80. The background is kept.
void Console::SetForeground(std::uint8_t value) {
  if (value <= ForegroundBits)
    attribute_ = (attribute_ & BackgroundBits) | value;
  else
    attribute_ = (attribute_ & BackgroundBits) | (value & ForegroundBits) | BlinkBit;
}

// Only the low three bits count, so 9 gives the same background as 1. Blink and foreground are
// kept.
void Console::SetBackground(std::uint8_t value) {
  attribute_ = (attribute_ & (BlinkBit | ForegroundBits)) | ((value & 7) << BackgroundShift);
}

// Positions are 1-based. One outside the grid is ignored and the cursor stays where it was.
void Console::MoveCursor(std::uint8_t column, std::uint8_t row) {
  if (column < 1 || column > grid_.columns || row < 1 || row > grid_.rows) return;
  grid_.cursorColumn = column;
  grid_.cursorRow = row;
  dirty_ = true;
}

// Blanks from the cursor's own cell to the right edge in the current colours, without moving the
// cursor.
void Console::ClearRowEnd() {
  CheckBreakAtOutput();
  for (int column = grid_.cursorColumn; column <= grid_.columns; ++column)
    grid_.At(column, grid_.cursorRow) = Cell{Blank, attribute_};
  dirty_ = true;
}

void Console::ClearScreen() {
  CheckBreakAtOutput();
  std::fill(grid_.cells.begin(), grid_.cells.end(), Cell{Blank, attribute_});
  grid_.cursorColumn = 1;
  grid_.cursorRow = 1;
  dirty_ = true;
}

// The break is checked once for the whole text, so a text is not cut in the middle.
void Console::WriteText(std::string_view bytes) {
  CheckBreakAtOutput();
  for (unsigned char byte : bytes) Put(byte);
}

void Console::WriteChar(std::uint8_t byte) {
  CheckBreakAtOutput();
  Put(byte);
}

void Console::WriteLineEnd() {
  CheckBreakAtOutput();
  Put(Cr);
  Put(Lf);
}

// An extended key takes two calls: Right returns 0 and the next call returns 77 from pendingScan_
// without reading the device.
std::uint8_t Console::WaitKey() {
  // Whatever was written before the wait must be visible while waiting.
  Present();
  std::uint8_t result = KeyExtended;
  if (pendingScan_ != 0) {
    result = std::exchange(pendingScan_, 0);
  } else {
    const KeyEvent key = device_.ReadKey();
    switch (key.kind) {
      case KeyEvent::Kind::Plain:
        result = key.code;
        break;
      case KeyEvent::Kind::Extended:
        pendingScan_ = key.code;
        break;
      case KeyEvent::Kind::Break:
        breakPending_ = true;
        break;
    }
  }
  // A break typed behind the key just read is acted on now, not at the next wait.
  if (device_.BreakTyped()) breakPending_ = true;
  if (breakPending_) ActOnBreak();
  return result;
}

// The buffer still holds the previous line, which Ctrl-D recalls by one character and Ctrl-F up to
// its end. `position` is both the length of the new line and the place in the old one, so typing a
// character also skips one of the old line.
std::string Console::EditLine() {
  std::size_t position = 0;
  auto echo = [this](std::uint8_t byte) {
    CheckBreakAtOutput();
    Put(byte);
  };
  auto backspace = [&] {
    if (position == 0) return;
    // Step back, blank the cell, which moves the cursor on again, and step back once more.
    echo(Bs);
    echo(Blank);
    echo(Bs);
    --position;
  };
  auto recallOne = [&] {
    // Reading before the limit test stays inside the buffer: `position` stops at 126 at most,
    // because the last two bytes never hold a printable character.
    const auto byte = static_cast<std::uint8_t>(editBuffer_[position]);
    if (position >= recallLimit_ || byte < FirstPrintable) return false;
    echo(byte);
    ++position;
    return true;
  };

  // Ctrl-Z, the other control codes, the 0 of an extended key and a key
  // typed on a full line do nothing; an extended key's scan code is dropped
  // before the next key is taken.
  for (;;) {
    pendingScan_ = 0;
    const std::uint8_t key = WaitKey();
    if (key == KeyBackspace || key == KeyCtrlS) {
      backspace();
    } else if (key == KeyEsc || key == KeyCtrlA) {
      while (position > 0) backspace();
    } else if (key == KeyCtrlD) {
      recallOne();
    } else if (key == KeyCtrlF) {
      while (recallOne()) {
      }
    } else if (key == KeyEnter) {
      echo(Cr);
      echo(Lf);
      // Fits even a full line: with 126 characters the CR goes to index 126 and the LF to 127.
      editBuffer_[position] = static_cast<char>(Cr);
      editBuffer_[position + 1] = static_cast<char>(Lf);
      break;
    } else if (key >= FirstPrintable && position < EditLimit) {
      editBuffer_[position] = static_cast<char>(key);
      echo(key);
      ++position;
      // Lets characters that were typed and then erased be recalled as well.
      recallLimit_ = std::max(recallLimit_, position);
    }
  }
  // Counts the CR LF, at which recall stops. After "dir" the limit is 5, so the rest of a longer
  // line before it cannot come back.
  recallLimit_ = position + 2;
  return std::string(editBuffer_, position);
}

void Console::SetCursorShape(std::uint8_t start, std::uint8_t end) {
  grid_.cursorStart = start;
  grid_.cursorEnd = end;
  grid_.cursorShapeSet = true;
  dirty_ = true;
}

void Console::HideCursor() { SetCursorShape(HiddenCursorLine, HiddenCursorLine); }

void Console::ShowCursor() { SetCursorShape(UnderlineStart, UnderlineEnd); }

void Console::RaiseBreak() { breakPending_ = true; }

void Console::Flush() { Present(); }

void Console::SuspendForChild() {
  // The device's SuspendForChild gets no grid, so pending changes have to be handed over first.
  Present();
  device_.SuspendForChild();
}

void Console::ResumeAfterChild() {
  device_.ResumeAfterChild(grid_);
  // The device has just repainted from this grid, so the next Present has nothing to do.
  dirty_ = false;
}

// Does not look for a break, so ActOnBreak can use it. A character in the last column wraps at
// once; in the last row that scrolls, so on 80 by 25 a write at 80,25 ends up in row 24 with the
// cursor at 1,25.
void Console::Put(std::uint8_t byte) {
  switch (byte) {
    case Cr:
      grid_.cursorColumn = 1;
      break;
    case Lf:
      LineFeed();
      break;
    case Bs:
      if (grid_.cursorColumn == 1) return;
      --grid_.cursorColumn;
      break;
    case Bel:
      device_.Bell();
      return;
    default:
      grid_.At(grid_.cursorColumn, grid_.cursorRow) = Cell{byte, attribute_};
      if (grid_.cursorColumn < grid_.columns) {
        ++grid_.cursorColumn;
      } else {
        grid_.cursorColumn = 1;
        LineFeed();
      }
      break;
  }
  dirty_ = true;
}

void Console::LineFeed() {
  if (grid_.cursorRow < grid_.rows)
    ++grid_.cursorRow;
  else
    ScrollUp();
}

// Drops the top row and fills the new bottom row in the current colours. The cursor is left alone.
void Console::ScrollUp() {
  const auto rowCells = static_cast<std::ptrdiff_t>(grid_.columns);
  std::move(grid_.cells.begin() + rowCells, grid_.cells.end(), grid_.cells.begin());
  std::fill(grid_.cells.end() - rowCells, grid_.cells.end(), Cell{Blank, attribute_});
}

// Flag, scan code and typed keys are cleared before the echo, and "^C" must be presented before
// onBreak_, which does not return.
void Console::ActOnBreak() {
  breakPending_ = false;
  pendingScan_ = 0;
  device_.DiscardTypeAhead();
  for (char byte : std::string_view(BreakEcho)) Put(static_cast<std::uint8_t>(byte));
  Put(Cr);
  Put(Lf);
  Present();
  onBreak_();
}

void Console::CheckBreakAtOutput() {
  if (device_.BreakTyped()) breakPending_ = true;
  if (breakPending_) ActOnBreak();
}

void Console::Present() {
  if (!dirty_) return;
  dirty_ = false;
  device_.Present(grid_);
}

}  // namespace rux
