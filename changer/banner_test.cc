#include "changer/banner.h"

#include <gtest/gtest.h>

#include <string>

#include "changer/console/scripted_device.h"

namespace rux {
namespace {

constexpr int Columns = 80;
constexpr int Rows = 25;
constexpr std::uint8_t DarkGreyOnBlack = 0x08;
constexpr std::uint8_t BlackOnLightGrey = 0x70;

TEST(BannerTest, ThreeRowsOnAScreenClearedInTheStartColour) {
  // Yellow on blue with blink: the first clear takes it without the blink.
  constexpr std::uint8_t StartAttribute = 0x9E;
  constexpr std::uint8_t StartColour = 0x1E;
  ScriptedDevice device;
  Console console(device, Columns, Rows, StartAttribute, [] { throw BreakTaken{}; });
  console.WriteText("left over");

  ShowBanner(console);

  const ScreenGrid& grid = console.Grid();
  std::string title;
  for (int column = 1; column < Columns; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(grid.At(column, 1), (Cell{'-', DarkGreyOnBlack}));
    EXPECT_EQ(grid.At(column, 2).attribute, BlackOnLightGrey);
    EXPECT_EQ(grid.At(column, 3), (Cell{'-', DarkGreyOnBlack}));
    title += static_cast<char>(grid.At(column, 2).glyph);
  }
  EXPECT_EQ(title.substr(0, 22), "Ruxtint Recolor v.1.10");
  EXPECT_EQ(title.size(), 79u);
  EXPECT_NE(title.back(), ' ') << "the credit should reach column 79";
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(grid.At(Columns, row), (Cell{' ', StartColour}));
  for (int row = 4; row <= Rows; ++row)
    for (int column = 1; column <= Columns; ++column)
      EXPECT_EQ(grid.At(column, row), (Cell{' ', StartColour})) << column << "," << row;
  EXPECT_EQ(grid.cursorColumn, 1);
  EXPECT_EQ(grid.cursorRow, 4);
  EXPECT_EQ(console.TextAttribute(), DarkGreyOnBlack);
}

}  // namespace
}  // namespace rux
