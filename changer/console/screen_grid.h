#pragma once

#include <cstdint>
#include <vector>

namespace rux {

// One character cell: a code page 437 byte and its colour attribute
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
  std::uint8_t glyph = ' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

// The screen as the console keeps it. Positions are 1-based.
struct ScreenGrid {
  int columns = 80;
  int rows = 25;
  std::vector<Cell> cells;  // row-major, columns * rows
  int cursorColumn = 1;
  int cursorRow = 1;
  std::uint8_t cursorStart = 6;  // cursor shape: scan lines; bit 5 of start hides it
  std::uint8_t cursorEnd = 7;
  // False until the first SetCursorShape: the terminal keeps the shape found at start.
  bool cursorShapeSet = false;

  Cell& At(int column, int row) { return cells[(row - 1) * columns + (column - 1)]; }
  const Cell& At(int column, int row) const { return cells[(row - 1) * columns + (column - 1)]; }
  bool CursorVisible() const { return (cursorStart & 0x20) == 0; }
};

}  // namespace rux
