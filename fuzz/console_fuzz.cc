// The console grid under arbitrary screen output, attributes, cursor moves
// and key streams, EditLine included: the cursor always on the grid, every
// cell inside it (ASan), the device shown what the grid holds after a
// flush, EditLine's answer at most 126 printable bytes, and the
// attribute rules of SetForeground and SetBackground.
//
// Input: columns, rows, start attribute, then operations with their bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "changer/console/console.h"
#include "changer/console/scripted_device.h"

namespace {

constexpr int MaxColumns = 100;  // wider than the usual 80, within MoveCursor's range
constexpr int MaxRows = 30;
constexpr std::size_t MaxChunk = 64;
constexpr std::uint8_t FirstPrintable = 32;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return size_ == 0; }
  std::uint8_t Byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  std::string Bytes(std::size_t count) {
    std::string text;
    while (count-- > 0 && size_ > 0) text.push_back(static_cast<char>(Byte()));
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

void Check(bool holds) {
  if (!holds) abort();
}

void CheckGrid(rux::Console& console, const rux::ScriptedDevice& device, int columns, int rows) {
  console.Flush();
  const rux::ScreenGrid& grid = console.Grid();
  Check(grid.columns == columns && grid.rows == rows);
  Check(grid.cells.size() == static_cast<std::size_t>(columns * rows));
  Check(grid.cursorColumn >= 1 && grid.cursorColumn <= columns);
  Check(grid.cursorRow >= 1 && grid.cursorRow <= rows);
  if (device.presents > 0) {
    Check(device.shown.cells == grid.cells);
    Check(device.shown.cursorColumn == grid.cursorColumn &&
          device.shown.cursorRow == grid.cursorRow);
  }
}

void RunOperation(rux::Console& console, rux::ScriptedDevice& device, Input& in) {
  const std::uint8_t before = console.TextAttribute();
  switch (in.Byte() % 16) {
    case 0: {
      const std::uint8_t value = in.Byte();
      console.SetForeground(value);
      const std::uint8_t expected =
          value <= 15 ? (before & 0x70) | value : (before & 0x70) | (value & 15) | 0x80;
      Check(console.TextAttribute() == expected);
      break;
    }
    case 1: {
      const std::uint8_t value = in.Byte();
      console.SetBackground(value);
      Check(console.TextAttribute() == ((before & 0x8F) | ((value & 7) << 4)));
      break;
    }
    case 2: {
      const std::uint8_t column = in.Byte();
      const std::uint8_t row = in.Byte();
      const rux::ScreenGrid& grid = console.Grid();
      const int oldColumn = grid.cursorColumn;
      const int oldRow = grid.cursorRow;
      console.MoveCursor(column, row);
      const bool inside = column >= 1 && column <= grid.columns && row >= 1 && row <= grid.rows;
      Check(grid.cursorColumn == (inside ? column : oldColumn));
      Check(grid.cursorRow == (inside ? row : oldRow));
      break;
    }
    case 3:
      console.ClearRowEnd();
      break;
    case 4:
      console.ClearScreen();
      break;
    case 5:
      console.WriteText(in.Bytes(in.Byte() % MaxChunk));
      break;
    case 6:
      console.WriteChar(in.Byte());
      break;
    case 7:
      console.WriteLineEnd();
      break;
    case 8:
      device.Type(in.Bytes(in.Byte() % MaxChunk));
      break;
    case 9:
      device.TypeExtended(in.Byte());
      break;
    case 10:
      if (in.Byte() < 16) device.TypeBreak();  // rare: it ends the run
      break;
    case 11:
      console.WaitKey();
      break;
    case 12: {
      const std::string line = console.EditLine();
      Check(line.size() <= rux::Console::EditLimit);
      for (unsigned char c : line) Check(c >= FirstPrintable);
      break;
    }
    case 13:
      console.SetCursorShape(in.Byte(), in.Byte());
      break;
    case 14:
      if (in.Byte() & 1)
        console.HideCursor();
      else
        console.ShowCursor();
      break;
    case 15:
      if (in.Byte() < 16) console.RaiseBreak();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const int columns = 1 + in.Byte() % MaxColumns;
  const int rows = 1 + in.Byte() % MaxRows;
  const std::uint8_t startAttribute = in.Byte();

  rux::ScriptedDevice device;
  rux::Console console(device, columns, rows, startAttribute, [] { throw rux::BreakTaken{}; });
  Check(console.TextAttribute() == (startAttribute & 0x7F));
  while (!in.Empty()) {
    try {
      RunOperation(console, device, in);
    } catch (const rux::ScriptExhausted&) {
      // The key stream ran dry inside a wait; the console stays usable.
    } catch (const rux::BreakTaken&) {
      // "^C" and a line end were written, and the keys typed ahead dropped.
      Check(console.Grid().cursorColumn == 1);
      Check(device.keys.empty());
    }
    device.shownAtRead.clear();
    CheckGrid(console, device, columns, rows);
  }
  return 0;
}
