/*
 * Scripts keystrokes for PickColours and checks the grid, the state and the cursor it leaves. Keys
 * are queued first and the picker runs afterwards; when they run out before the third pick ends,
 * ScriptExhausted stops the run and the grid stays as it stood, so a test can look at a pick half
 * way. A further run on the same console begins again at slot 1, so its script has to repeat the
 * earlier picks.
 */
#include "changer/colour_picker.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "changer/console/scripted_device.h"

namespace rux {
namespace {

constexpr int Columns = 80;
constexpr int Rows = 25;
constexpr std::uint8_t StartAttribute = 0x07;
constexpr std::uint8_t DarkGrey = 0x08;
// What value 16 gives on black: its low four bits are 0 and the blink bit is set, so 0x80.
constexpr std::uint8_t BlinkingBlack = 0x80;
constexpr std::uint8_t ScanLeft = 75;
constexpr std::uint8_t ScanRight = 77;
constexpr std::uint8_t ScanUp = 72;
constexpr std::uint8_t ScanDown = 80;
constexpr std::uint8_t ScanF1 = 59;
constexpr std::uint8_t ScanF10 = 68;

// The attribute the console gives a colour value on a black background.
std::uint8_t OnBlack(std::uint8_t value) { return value <= 15 ? value : (value & 15) | 0x80; }

// Holds one console and state for a whole test, so a second PickColours call draws over what the
// first one left.
class PickerTest : public ::testing::Test {
 protected:
  void Right(int times = 1) {
    for (int i = 0; i < times; ++i) device_.TypeExtended(ScanRight);
  }
  void Left(int times = 1) {
    for (int i = 0; i < times; ++i) device_.TypeExtended(ScanLeft);
  }
  void Enter() { device_.Type("\r"); }

  // Runs the picker until the typed keys run out, part way through a pick.
  void PickUntilKeysRunOut() { EXPECT_THROW(PickColours(console_, state_), ScriptExhausted); }

  // The columns of row 15 that hold the caret.
  std::vector<int> CaretColumns() const {
    // Looks at the glyph alone, because a blank that erased a caret keeps the caret's colour.
    std::vector<int> columns;
    for (int column = 1; column <= Columns; ++column)
      if (console_.Grid().At(column, 15).glyph == '^') columns.push_back(column);
    return columns;
  }

  // Rows 10 and 11 as the three colour values should draw them.
  void ExpectPreview(std::uint8_t c1, std::uint8_t c2, std::uint8_t c3) const {
    const ScreenGrid& grid = console_.Grid();
    EXPECT_EQ(RowText(grid, 10), "(Ruxtint recolor) ........... Chose color to continue:");
    EXPECT_EQ(RowText(grid, 11), "   ^ Color 2    ^ Color 1     ^ Color 3");
    struct Span {
      int row, first, last;
      std::uint8_t value;
    };
    // The brackets of row 10, columns 1 and 17, take slot 1's colour while the text between them
    // takes slot 2's. The last span of row 11 ends at column 41, two past the text: those blanks
    // are coloured too, which RowText does not show.
    const Span spans[] = {{10, 1, 1, c1},   {10, 2, 16, c2}, {10, 17, 17, c1}, {10, 18, 30, c2},
                          {10, 31, 54, c3}, {11, 1, 14, c2}, {11, 15, 27, c1}, {11, 28, 41, c3}};
    for (const Span& span : spans)
      for (int column = span.first; column <= span.last; ++column)
        EXPECT_EQ(grid.At(column, span.row).attribute, OnBlack(span.value))
            << "row " << span.row << " column " << column;
  }

  // Must stay above console_, which is constructed with a reference to it.
  ScriptedDevice device_;
  // The break handler throws because the console requires that it never returns.
  Console console_{device_, Columns, Rows, StartAttribute, [] { throw BreakTaken{}; }};
  ChangerState state_;
};

// Block 0 is stored as preview value 16 rather than 0, while its colour code is still "@X00".
TEST_F(PickerTest, EnterAtOncePicksInvisibleBlinkingBlack) {
  Enter();
  Enter();
  Enter();
  PickColours(console_, state_);

  EXPECT_EQ(state_.colourCode, (std::array<std::string, 3>{"@X00", "@X00", "@X00"}));
  EXPECT_EQ(state_.previewValue, (std::array<std::uint8_t, 3>{16, 16, 16}));
  ExpectPreview(16, 16, 16);
  // Checks the byte itself, since ExpectPreview goes through OnBlack and would share a mistake
  // made there.
  EXPECT_EQ(console_.Grid().At(1, 10).attribute, BlinkingBlack);
  EXPECT_EQ(CaretColumns(), std::vector<int>{});
}

// The rights are typed before the lefts, so 2 and 1 end on block 1.
struct BlockCase {
  const char* name;
  int rights;
  int lefts;
  std::string code;
  std::uint8_t previewValue;
};

// Found by GoogleTest through the argument's namespace; failures then print the case's name.
void PrintTo(const BlockCase& test, std::ostream* out) { *out << test.name; }

class PickedBlock : public PickerTest, public ::testing::WithParamInterface<BlockCase> {};

// Only slot 1 varies. The other two Enters take block 0, hence the 16, 16 in the expected preview.
TEST_P(PickedBlock, GivesItsColourCodeAndPreviewValue) {
  const BlockCase& test = GetParam();
  Right(test.rights);
  Left(test.lefts);
  Enter();
  Enter();
  Enter();
  PickColours(console_, state_);

  EXPECT_EQ(state_.colourCode[0], test.code);
  EXPECT_EQ(state_.previewValue[0], test.previewValue);
  ExpectPreview(test.previewValue, 16, 16);
}

// There are 16 blocks and the selection wraps both ways: 16 rights come back to block 0, and 15
// lefts go from 0 to 15 and on down to 1.
INSTANTIATE_TEST_SUITE_P(Blocks, PickedBlock,
                         ::testing::Values(BlockCase{"block0", 0, 0, "@X00", 16},
                                           BlockCase{"block1", 1, 0, "@X01", 1},
                                           BlockCase{"block9", 9, 0, "@X09", 9},
                                           BlockCase{"block10", 10, 0, "@X0A", 10},
                                           BlockCase{"block15", 15, 0, "@X0F", 15},
                                           BlockCase{"left_from_0_to_15", 0, 1, "@X0F", 15},
                                           BlockCase{"right_past_15_to_0", 16, 0, "@X00", 16},
                                           BlockCase{"right_2_left_1", 2, 1, "@X01", 1},
                                           BlockCase{"around_leftwards_to_1", 0, 15, "@X01", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The caret of block n stands in column 7 + 4n: block 15 is at 67, and 17 rights wrap to block 1
// at 11.
TEST_F(PickerTest, CaretWrapsWithTheSelection) {
  struct Case {
    int rights, lefts, column;
  };
  for (const Case& test : {Case{0, 0, 7}, Case{1, 0, 11}, Case{15, 0, 67}, Case{16, 0, 7},
                           Case{0, 1, 67}, Case{0, 2, 63}, Case{17, 0, 11}}) {
    SCOPED_TRACE(testing::Message() << test.rights << " right, " << test.lefts << " left");
    // A fresh device, console and state for each case, so no caret or unread key of the case
    // before can count.
    ScriptedDevice device;
    Console console(device, Columns, Rows, StartAttribute, [] { throw BreakTaken{}; });
    ChangerState state;
    for (int i = 0; i < test.rights; ++i) device.TypeExtended(ScanRight);
    for (int i = 0; i < test.lefts; ++i) device.TypeExtended(ScanLeft);
    EXPECT_THROW(PickColours(console, state), ScriptExhausted);
    const ScreenGrid& grid = console.Grid();
    for (int column = 1; column <= Columns; ++column) {
      const bool caret = column == test.column;
      EXPECT_EQ(grid.At(column, 15).glyph, caret ? '^' : ' ') << "column " << column;
      // The blanks that erased earlier carets are dark grey too.
      if (caret) {
        EXPECT_EQ(grid.At(column, 15).attribute, DarkGrey);
      }
    }
  }
}

// The same keys are played twice: once cut short, to see the caret in place, and once with Enters,
// to see the code that results.
TEST_F(PickerTest, OtherExtendedKeysKeepTheSelection) {
  auto typeKeys = [this] {
    Right();
    for (std::uint8_t scan : {ScanUp, ScanDown, ScanF1, ScanF10}) device_.TypeExtended(scan);
    device_.Type("a \x1b\t");  // plain keys other than Enter do nothing
  };
  typeKeys();
  PickUntilKeysRunOut();
  EXPECT_EQ(CaretColumns(), std::vector<int>{11});
  // Still slot 1's header, so none of the keys ended the pick.
  EXPECT_EQ(RowText(console_.Grid(), 13).substr(0, 15), "----( Color 1 )");

  typeKeys();
  Enter();
  Enter();
  Enter();
  PickColours(console_, state_);
  EXPECT_EQ(state_.colourCode[0], "@X01");
}

// WaitKey delivers an extended key as 0 and then its scan code, so a scan code of 13 reaches the
// picker as the same byte as Enter. The pick ends on block 3, where the caret stood.
TEST_F(PickerTest, ExtendedKeyWithCode13EndsThePick) {
  Right(3);
  device_.TypeExtended(13);
  PickUntilKeysRunOut();

  EXPECT_EQ(RowText(console_.Grid(), 13).substr(0, 15), "----( Color 2 )");
  EXPECT_EQ(CaretColumns(), std::vector<int>{7});  // only the new slot's caret
  ExpectPreview(3, 8, 15);
}

// One Enter finishes one slot. Its code is in the state at once, before the later slots are
// picked.
TEST_F(PickerTest, EachSlotWaitsForItsOwnEnter) {
  Enter();
  PickUntilKeysRunOut();
  EXPECT_EQ(RowText(console_.Grid(), 13).substr(0, 15), "----( Color 2 )");
  EXPECT_EQ(state_.colourCode[0], "@X00");
  EXPECT_EQ(state_.colourCode[1], "");
}

// A slot that is not yet picked shows its start value: 7, 8 and 15 for slots 1 to 3.
TEST_F(PickerTest, PreviewFollowsEachPick) {
  PickUntilKeysRunOut();
  ExpectPreview(7, 8, 15);

  // Slot 1 takes block 4, slot 2 block 12; slot 3 is still to pick.
  Right(4);
  Enter();
  PickUntilKeysRunOut();
  ExpectPreview(4, 8, 15);

  // The run before ended in ScriptExhausted, so this one needs slot 1's keys again.
  Right(4);
  Enter();
  Right(12);
  Enter();
  PickUntilKeysRunOut();
  ExpectPreview(4, 12, 15);
}

TEST_F(PickerTest, SchemeOfTheStartValuesDrawsTheStartPreview) {
  ScriptedDevice device;
  {
    Console console(device, Columns, Rows, StartAttribute, [] { throw BreakTaken{}; });
    ChangerState state;
    EXPECT_THROW(PickColours(console, state), ScriptExhausted);
  }
  // Complete although the run was cut short, because WaitKey presents the grid before it asks for
  // a key. The copy is kept to compare with the second console.
  const ScreenGrid before = device.shown;

  Right(7);
  Enter();
  Right(8);
  Enter();
  Right(15);
  Enter();
  PickColours(console_, state_);

  EXPECT_EQ(state_.colourCode, (std::array<std::string, 3>{"@X07", "@X08", "@X0F"}));
  EXPECT_EQ(state_.previewValue, (std::array<std::uint8_t, 3>{7, 8, 15}));
  // Compares whole cells over the full width, so a stray colour beyond the text would fail too.
  for (int row = 10; row <= 11; ++row)
    for (int column = 1; column <= Columns; ++column)
      EXPECT_EQ(console_.Grid().At(column, row), before.At(column, row)) << row << "," << column;
}

// The header is 15 characters and 65 dashes, exactly 80. Writing the last one wraps the cursor to
// the start of row 14, the palette's row, so anything cleared or written there without a move
// would damage the blocks.
TEST_F(PickerTest, HeaderFillsRow13AndLeavesThePaletteIntact) {
  Enter();
  Enter();
  Enter();
  PickColours(console_, state_);
  const ScreenGrid& grid = console_.Grid();

  EXPECT_EQ(RowText(grid, 13), "----( Color 3 )" + std::string(65, '-'));
  for (int column = 1; column <= Columns; ++column)
    EXPECT_EQ(grid.At(column, 13).attribute, DarkGrey) << "column " << column;
  for (int column = 1; column <= Columns; ++column) {
    // Sixteen blocks, four columns apart: column 47 holds block (47 - 7) / 4 = 10, drawn in colour
    // 10.
    const bool block = column >= 7 && column <= 67 && (column - 7) % 4 == 0;
    const Cell expected =
        block ? Cell{254, static_cast<std::uint8_t>((column - 7) / 4)} : Cell{' ', StartAttribute};
    EXPECT_EQ(grid.At(column, 14), expected) << "column " << column;
  }
  EXPECT_EQ(RowText(grid, 12), "");
  EXPECT_EQ(RowText(grid, 15), "");
}

// The cursor's shape changes in the grid first and reaches the device at the next Present, so the
// two are checked separately.
TEST_F(PickerTest, CursorHiddenWhilePickingAndShownAfter) {
  PickUntilKeysRunOut();
  EXPECT_FALSE(device_.shown.CursorVisible());

  for (int slot = 0; slot < 3; ++slot) Enter();
  PickColours(console_, state_);
  for (const ScreenGrid& atRead : device_.shownAtRead) EXPECT_FALSE(atRead.CursorVisible());
  const ScreenGrid& grid = console_.Grid();
  EXPECT_TRUE(grid.CursorVisible());
  EXPECT_EQ(grid.cursorStart, 6);
  EXPECT_EQ(grid.cursorEnd, 7);
  // Nothing waits for a key after the last pick, so the restored cursor needs this flush to reach
  // the display.
  console_.Flush();
  EXPECT_EQ(device_.shown.cursorStart, 6);
}

}  // namespace
}  // namespace rux
