/*
 * Checks the translation of a grid into window cells, redraw regions and cursor on plain values,
 * with no console needed. Most tests run a table of cases in one loop and print the case's name,
 * size or glyph on failure. Grid positions are 1-based and the results 0-based, so expected values
 * are often one lower than the input.
 */
#include "changer/console/console_cells.h"

#include <gtest/gtest.h>

#include <string>

namespace rux {
namespace {

// An empty grid of default cells; `cells` has to be sized to match the dimensions before At is
// used.
ScreenGrid Grid(int columns, int rows) {
  ScreenGrid grid;
  grid.columns = columns;
  grid.rows = rows;
  grid.cells.assign(static_cast<std::size_t>(columns) * rows, Cell{});
  return grid;
}

// Codes that act as controls in text output are glyphs here: 13 is a note sign, not a carriage
// return, and 0 shows as a blank.
TEST(CellsForWindow, GlyphsAsUnicodeAndAttributesAsTheyAre) {
  ScreenGrid grid = Grid(80, 25);
  const struct {
    std::uint8_t glyph;
    std::uint8_t attribute;
    char16_t unicode;
  } cases[] = {
      {'A', 0x1E, u'A'},      {0, 0x07, u' '},        {1, 0x07, u'\u263A'},
      {13, 0x07, u'\u266A'},  {127, 0x70, u'\u2302'}, {176, 0x4F, u'\u2591'},
      {219, 0x8C, u'\u2588'}, {254, 0xFF, u'\u25A0'}, {255, 0x07, u'\u00A0'},
  };
  int column = 1;
  for (const auto& c : cases) grid.At(column++, 3) = Cell{c.glyph, c.attribute};
  const ConsoleCells shown = CellsForWindow(grid, 80, 25);
  ASSERT_EQ(shown.cells.size(), 80U * 25U);
  column = 0;
  for (const auto& c : cases) {
    // The cases stand side by side in grid row 3, which is row 2 in the 0-based cells.
    const ConsoleCell& cell = shown.cells[2 * 80 + column++];
    EXPECT_EQ(cell.glyph, c.unicode) << int{c.glyph};
    EXPECT_EQ(cell.attribute, c.attribute) << int{c.glyph};
  }
}

TEST(CellsForWindow, ShowsWhatTheWindowReachesOfTheGrid) {
  // Each cell's digit depends on column plus row, so cells taken one column or one row off would
  // not match. Digits have the same code in Unicode, so they can be compared without translation.
  ScreenGrid grid = Grid(80, 25);
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      grid.At(column, row).glyph = static_cast<std::uint8_t>('0' + (column + row) % 10);
  // A window larger than the grid shows the grid's size, a smaller one its own, each direction by
  // itself: 100 by 10 gives 80 by 10.
  const struct {
    int width, height, shownWidth, shownHeight;
  } cases[] = {
      {80, 25, 80, 25}, {132, 50, 80, 25}, {80, 24, 80, 24},
      {70, 20, 70, 20}, {100, 10, 80, 10}, {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const ConsoleCells shown = CellsForWindow(grid, c.width, c.height);
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(shown.width, c.shownWidth) << size;
    EXPECT_EQ(shown.height, c.shownHeight) << size;
    ASSERT_EQ(shown.cells.size(), static_cast<std::size_t>(c.shownWidth) * c.shownHeight) << size;
    for (int row = 1; row <= c.shownHeight; ++row)
      for (int column = 1; column <= c.shownWidth; ++column)
        ASSERT_EQ(shown.cells[(row - 1) * c.shownWidth + column - 1].glyph,
                  char16_t{grid.At(column, row).glyph})
            << size << " at " << column << "," << row;
  }
}

// The diagonal case lists its cells out of row order, and none lies on a corner: columns 10 to 60
// and rows 2 to 9 come from different cells.
TEST(ChangedRegion, HoldsEveryChangedCellAndNoMore) {
  const ConsoleCells before = CellsForWindow(Grid(80, 25), 80, 25);
  EXPECT_EQ(ChangedRegion(before, before), std::nullopt);

  const struct {
    const char* name;
    std::vector<std::pair<int, int>> changed;  // 0-based column, row
    CellRegion region;
  } cases[] = {
      {"OneCell", {{5, 7}}, {5, 7, 5, 7}},
      {"FirstAndLastCell", {{0, 0}, {79, 24}}, {0, 0, 79, 24}},
      {"Diagonal", {{40, 2}, {10, 9}, {60, 4}}, {10, 2, 60, 9}},
      {"OneRow", {{3, 12}, {77, 12}}, {3, 12, 77, 12}},
  };
  for (const auto& c : cases) {
    ConsoleCells after = before;
    // Changes the attribute only, so a difference in colour alone has to count.
    for (const auto& [column, row] : c.changed) after.cells[row * 80 + column].attribute = 0x1F;
    EXPECT_EQ(ChangedRegion(before, after), c.region) << c.name;
  }
}

// The cells common to both sizes are equal here, so only the size makes the region whole. An empty
// target leaves nothing to draw, whatever was shown before.
TEST(ChangedRegion, ANewSizeIsDrawnWhole) {
  const ConsoleCells large = CellsForWindow(Grid(80, 25), 80, 25);
  const ConsoleCells small = CellsForWindow(Grid(80, 25), 80, 24);
  EXPECT_EQ(ChangedRegion(large, small), (CellRegion{0, 0, 79, 23}));
  EXPECT_EQ(ChangedRegion(ConsoleCells{}, large), (CellRegion{0, 0, 79, 24}));
  EXPECT_EQ(ChangedRegion(large, ConsoleCells{}), std::nullopt);
}

// Sizes are eighths of 100 rounded down, so one line is 12. 0 to 13 makes 14 lines and is capped
// at 100. The hidden shape, 32 to 32, still counts as one line; `visible` is what hides it.
TEST(CursorForWindow, ShapeAsAPartOfTheCell) {
  const struct {
    const char* name;
    bool set;
    std::uint8_t start, end;
    bool visible;
    int size;
  } cases[] = {
      {"NotSetKeepsTheConsoles", false, 6, 7, true, 0},
      {"Underline", true, 6, 7, true, 25},
      {"LastLine", true, 7, 7, true, 12},
      {"Half", true, 4, 7, true, 50},
      {"Block", true, 0, 7, true, 100},
      {"EndAboveStartIsWhole", true, 6, 2, true, 100},
      {"BeyondTheCellIsWhole", true, 0, 13, true, 100},
      {"Hidden", true, 32, 32, false, 12},
  };
  for (const auto& c : cases) {
    ScreenGrid grid = Grid(80, 25);
    // The first case has the underline's lines but leaves this false, which must give size 0.
    grid.cursorShapeSet = c.set;
    grid.cursorStart = c.start;
    grid.cursorEnd = c.end;
    const ConsoleCursor cursor = CursorForWindow(grid, 80, 25);
    EXPECT_EQ(cursor.visible, c.visible) << c.name;
    EXPECT_EQ(cursor.size, c.size) << c.name;
  }
}

// Column and row are held separately: 75,5 in a window of 70 by 20 moves to column 69 and keeps
// row 4.
TEST(CursorForWindow, PlaceHeldInsideTheWindow) {
  const struct {
    int column, row, width, height, shownColumn, shownRow;
  } cases[] = {
      {1, 1, 80, 25, 0, 0},    {80, 25, 80, 25, 79, 24}, {80, 25, 70, 20, 69, 19},
      {35, 10, 70, 20, 34, 9}, {75, 5, 70, 20, 69, 4},   {5, 25, 80, 24, 4, 23},
  };
  for (const auto& c : cases) {
    ScreenGrid grid = Grid(80, 25);
    grid.cursorColumn = c.column;
    grid.cursorRow = c.row;
    const ConsoleCursor cursor = CursorForWindow(grid, c.width, c.height);
    EXPECT_EQ(cursor.column, c.shownColumn) << c.column << "," << c.row << " in " << c.width;
    EXPECT_EQ(cursor.row, c.shownRow) << c.column << "," << c.row << " in " << c.height;
  }
}

}  // namespace
}  // namespace rux
