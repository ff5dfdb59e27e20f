#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "changer/console/screen_grid.h"

namespace rux {

// The grid as the Windows console draws it, in plain types, so that the
// translation is tested on every host.

// One cell as the console takes it: the glyph in UTF-16 and the attribute,
// which is the PC's attribute byte itself (the console's colours are the
// PC's; the blink bit is its bright background).
struct ConsoleCell {
  char16_t glyph = u' ';
  std::uint16_t attribute = 0x07;
  bool operator==(const ConsoleCell&) const = default;
};

// What a window of `width` by `height` shows of `grid`, row by row: its
// top-left part up to the window's edges or the grid's, whichever is
// nearer; nothing beyond them.
struct ConsoleCells {
  int width = 0;
  int height = 0;
  std::vector<ConsoleCell> cells;  // row-major, width * height
  bool operator==(const ConsoleCells&) const = default;
};
ConsoleCells CellsForWindow(const ScreenGrid& grid, int width, int height);

// A rectangle of cells, 0-based, its last row and column included.
struct CellRegion {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const CellRegion&) const = default;
};

// The smallest rectangle that holds every cell in which `wanted` differs
// from `shown`; all of `wanted` when the two differ in size; nothing when
// they are the same.
std::optional<CellRegion> ChangedRegion(const ConsoleCells& shown, const ConsoleCells& wanted);

// The cursor as the console sets it.
struct ConsoleCursor {
  bool visible = true;
  // The part of the cell it fills, in percent (1 to 100); 0 keeps the
  // console's own, as long as the program has set no shape.
  int size = 0;
  int column = 0;  // 0-based, inside the window
  int row = 0;
  bool operator==(const ConsoleCursor&) const = default;
};

// The grid's cursor in a window of `width` by `height`: its shape's scan
// lines as a part of the PC's 8-line cell (6 to 7, the underline, is 25%),
// its place held inside the window.
ConsoleCursor CursorForWindow(const ScreenGrid& grid, int width, int height);

}  // namespace rux
