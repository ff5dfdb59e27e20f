/*
 * Turns the 1-based grid into what a console window needs, with 0-based positions. CellsForWindow
 * clips and translates the cells, ChangedRegion compares two such results to find the part to
 * redraw, and CursorForWindow fits the cursor in. The functions keep no state, so the caller has
 * to hold on to the cells last shown.
 */
#include "changer/console/console_cells.h"

#include <algorithm>

#include "common/cp437.h"

namespace rux {

namespace {

constexpr int CellScanLines = 8;
constexpr int FullCell = 100;

}  // namespace

ConsoleCells CellsForWindow(const ScreenGrid& grid, int width, int height) {
  ConsoleCells shown;
  shown.width = std::max(0, std::min(grid.columns, width));
  shown.height = std::max(0, std::min(grid.rows, height));
  shown.cells.reserve(static_cast<std::size_t>(shown.width) * shown.height);
  for (int row = 1; row <= shown.height; ++row) {
    for (int column = 1; column <= shown.width; ++column) {
      const Cell& cell = grid.At(column, row);
      // Every glyph of code page 437 is in the Basic Multilingual Plane.
      shown.cells.push_back(
          {static_cast<char16_t>(Cp437ScreenGlyph(cell.glyph)), std::uint16_t{cell.attribute}});
    }
  }
  return shown;
}

std::optional<CellRegion> ChangedRegion(const ConsoleCells& shown, const ConsoleCells& wanted) {
  // Comes before the size test, which would otherwise return a region with an edge of -1.
  if (wanted.cells.empty()) return std::nullopt;
  if (shown.width != wanted.width || shown.height != wanted.height)
    return CellRegion{0, 0, wanted.width - 1, wanted.height - 1};
  std::optional<CellRegion> region;
  for (int row = 0; row < wanted.height; ++row) {
    for (int column = 0; column < wanted.width; ++column) {
      const std::size_t index = static_cast<std::size_t>(row) * wanted.width + column;
      if (shown.cells[index] == wanted.cells[index]) continue;
      if (!region) {
        region = CellRegion{column, row, column, row};
      } else {
        // `top` needs no update: rows are scanned downwards, so the first difference found is the
        // highest.
        region->left = std::min(region->left, column);
        region->right = std::max(region->right, column);
        region->bottom = row;
      }
    }
  }
  return region;
}

ConsoleCursor CursorForWindow(const ScreenGrid& grid, int width, int height) {
  ConsoleCursor cursor;
  cursor.visible = grid.CursorVisible();
  if (grid.cursorShapeSet) {
    // A shape that ends above its start is drawn in two parts on the PC:
    // here, as the whole cell.
    const int lines =
        grid.cursorEnd >= grid.cursorStart ? grid.cursorEnd - grid.cursorStart + 1 : CellScanLines;
    // Whole-number division: one line gives 100 / 8 = 12, and more than 8 lines count as 8.
    cursor.size = std::min(lines, CellScanLines) * FullCell / CellScanLines;
  }
  // The inner max keeps the clamp's bounds in order when the window has no width.
  cursor.column = std::clamp(grid.cursorColumn, 1, std::max(1, width)) - 1;
  cursor.row = std::clamp(grid.cursorRow, 1, std::max(1, height)) - 1;
  return cursor;
}

}  // namespace rux
