/*
 * Drives Console against a ScriptedDevice, which holds queued keys and records what it was shown,
 * and checks both the grid in memory and the picture that reached the device. Most tests write or
 * queue input first, make one call, then read console.Grid() for the immediate effect or
 * device.shown for what was presented. Columns and rows count from 1. The break handler of the
 * shared fixture throws BreakTaken, so a test sees exactly where a break ended an operation, and
 * cases in a table that need untouched state build their own device and console.
 */
#include "changer/console/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "changer/console/scripted_device.h"

namespace rux {
namespace {

constexpr int Columns = 80;
constexpr int Rows = 25;
constexpr std::uint8_t LightGrey = 0x07;

// Members are built in the order declared, so device and breaks exist before the console that
// refers to them, and the console is destroyed first. The handler captures this, which holds
// because the fixture is not moved.
class ConsoleTest : public ::testing::Test {
 protected:
  explicit ConsoleTest(std::uint8_t startAttribute = LightGrey)
      : console(device, Columns, Rows, startAttribute, [this] {
          // Counted before the throw, since nothing after it would run; tests can then tell one
          // break from two.
          ++breaks;
          throw BreakTaken{};
        }) {}

  void ExpectCursor(int column, int row) {
    EXPECT_EQ(console.Grid().cursorColumn, column);
    EXPECT_EQ(console.Grid().cursorRow, row);
  }

  // A flush leaves the device showing exactly the console's grid.
  void ExpectShown() {
    // The flush has to come first, as writes change the grid alone. The comparison covers the
    // cells, not the cursor.
    console.Flush();
    EXPECT_EQ(device.shown.cells, console.Grid().cells);
  }

  ScriptedDevice device;
  int breaks = 0;
  Console console;
};

// ---- attributes

struct AttributeStep {
  // Steps run in order, so a case can show what a later setting keeps of an earlier one.
  enum Op { Foreground, Background } op;
  std::uint8_t value;
};

struct AttributeCase {
  const char* name;
  std::uint8_t start;
  std::vector<AttributeStep> steps;
  std::uint8_t expected;
};

TEST(ConsoleAttribute, RulesForForegroundAndBackground) {
  using S = AttributeStep;
  // The low four bits of the attribute are the foreground, the next three the background, the top
  // bit blink. A foreground above 15 blinks and keeps its low four bits: 200 is 0xC8, so colour 8
  // with blink, 0x88, even though its bit of value 16 is clear. A background keeps its low three
  // bits: 9 becomes 1, and 255 becomes 7, which over foreground 28 (colour 12 with blink) gives
  // 0xFC.
  const std::vector<AttributeCase> cases = {
      {"start blink bit is cleared", 0x9E, {}, 0x1E},
      {"16 is black with blink", 0x07, {{S::Foreground, 16}}, 0x80},
      {"16 keeps the background", 0x17, {{S::Foreground, 16}}, 0x90},
      {"31 is white with blink", 0x07, {{S::Foreground, 31}}, 0x8F},
      {"7 clears blink again", 0x07, {{S::Foreground, 31}, {S::Foreground, 7}}, 0x07},
      {"200 is colour 8 with blink", 0x07, {{S::Foreground, 200}}, 0x88},
      {"foreground keeps background", 0x40, {{S::Foreground, 14}}, 0x4E},
      {"background 9 is blue", 0x07, {{S::Background, 9}}, 0x17},
      {"background keeps fg and blink", 0x07, {{S::Foreground, 31}, {S::Background, 9}}, 0x9F},
      {"background 0 after 7", 0x07, {{S::Background, 7}, {S::Background, 0}}, 0x07},
      {"background 255 is 7", 0x07, {{S::Foreground, 28}, {S::Background, 255}}, 0xFC},
  };
  for (const AttributeCase& c : cases) {
    ScriptedDevice device;
    Console console(device, Columns, Rows, c.start, [] {});
    for (const AttributeStep& step : c.steps) {
      if (step.op == S::Foreground)
        console.SetForeground(step.value);
      else
        console.SetBackground(step.value);
    }
    EXPECT_EQ(console.TextAttribute(), c.expected) << c.name;
  }
}

// Foreground 20 is colour 4 with blink, 0x84, and background 2 adds 0x20, hence 0xA4. The cell
// written earlier keeps 0x07, as setting a colour repaints nothing.
TEST_F(ConsoleTest, WrittenCellsTakeTheAttributeOfTheMoment) {
  console.WriteText("a");
  console.SetForeground(20);
  console.SetBackground(2);
  console.WriteText("b");
  EXPECT_EQ(console.Grid().At(1, 1), (Cell{'a', 0x07}));
  EXPECT_EQ(console.Grid().At(2, 1), (Cell{'b', 0xA4}));
}

// ---- cursor

TEST_F(ConsoleTest, MoveCursorIgnoresPositionsOffTheScreen) {
  struct Case {
    int column, row;
    bool moves;
  };
  const Case cases[] = {
      {0, 5, false},     {81, 5, false}, {1, 26, false}, {1, 0, false},
      {255, 255, false}, {80, 25, true}, {1, 1, true},   {40, 12, true},
  };
  for (const Case& c : cases) {
    // Parking at a known place makes an ignored move visible as (10, 5) and keeps the previous
    // case's position from passing for a result.
    console.MoveCursor(10, 5);
    console.MoveCursor(c.column, c.row);
    if (c.moves)
      ExpectCursor(c.column, c.row);
    else
      ExpectCursor(10, 5);
  }
}

TEST_F(ConsoleTest, CursorShapeOperationsReachTheDevice) {
  console.Flush();
  EXPECT_TRUE(device.shown.CursorVisible());
  EXPECT_FALSE(device.shown.cursorShapeSet) << "the shape found at start until one is set";
  console.HideCursor();
  console.Flush();
  EXPECT_TRUE(device.shown.cursorShapeSet);
  EXPECT_FALSE(device.shown.CursorVisible());
  EXPECT_EQ(device.shown.cursorStart, 32);
  EXPECT_EQ(device.shown.cursorEnd, 32);
  console.ShowCursor();
  console.Flush();
  EXPECT_EQ(device.shown.cursorStart, 6);
  EXPECT_EQ(device.shown.cursorEnd, 7);
  console.SetCursorShape(0, 7);
  console.Flush();
  EXPECT_TRUE(device.shown.CursorVisible());
  EXPECT_EQ(device.shown.cursorStart, 0);
}

// ---- output, wrap and scroll

TEST_F(ConsoleTest, LastColumnWrapsAtOnce) {
  // The 80th character moves the cursor to the next row by itself, without waiting for a further
  // character as many terminals do.
  console.MoveCursor(1, 3);
  console.WriteText(std::string(79, 'x'));
  ExpectCursor(80, 3);
  console.WriteText("y");
  ExpectCursor(1, 4);
  EXPECT_EQ(RowText(console.Grid(), 3), std::string(79, 'x') + "y");
  EXPECT_EQ(RowText(console.Grid(), 4), "");
}

// The last "#" lands in column 80 of row 25 and scrolls once: the "#" row moves to 24, "row 24" to
// 23, and "row 1" is lost. "row 25" was overwritten before the scroll. The new row takes colour 14
// on 1, 0x1E.
TEST_F(ConsoleTest, WrapOnLastRowScrollsInABlankRowOfTheCurrentAttribute) {
  for (int row = 1; row <= Rows; ++row) {
    console.MoveCursor(1, row);
    console.WriteText("row " + std::to_string(row));
  }
  console.SetForeground(14);
  console.SetBackground(1);
  console.MoveCursor(1, 25);
  console.WriteText(std::string(80, '#'));
  ExpectCursor(1, 25);
  EXPECT_EQ(RowText(console.Grid(), 1), "row 2");
  EXPECT_EQ(RowText(console.Grid(), 23), "row 24");
  EXPECT_EQ(RowText(console.Grid(), 24), std::string(80, '#'));
  EXPECT_EQ(console.Grid().At(1, 24).attribute, 0x1E);
  for (int column = 1; column <= Columns; ++column)
    EXPECT_EQ(console.Grid().At(column, 25), (Cell{' ', 0x1E})) << column;
  ExpectShown();
}

TEST_F(ConsoleTest, LineFeedOnLastRowScrollsAndKeepsTheColumn) {
  console.MoveCursor(1, 1);
  console.WriteText("top");
  console.MoveCursor(1, 25);
  console.WriteText("bottom");
  console.SetBackground(4);
  // "bottom" leaves the cursor in column 7, and the scroll keeps it there. The line end afterwards
  // scrolls a second time, which is why "bottom" is then found on row 23.
  console.WriteText("\n");
  ExpectCursor(7, 25);
  EXPECT_EQ(RowText(console.Grid(), 24), "bottom");
  EXPECT_EQ(RowText(console.Grid(), 1), "");
  EXPECT_EQ(console.Grid().At(80, 25).attribute, 0x47);
  console.WriteLineEnd();
  ExpectCursor(1, 25);
  EXPECT_EQ(RowText(console.Grid(), 23), "bottom");
}

TEST_F(ConsoleTest, ControlBytes) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;  // row 3 afterwards
    int cursorColumn, cursorRow;
    int bells;
  };
  // The last case gives its length of 3 explicitly, because its leading zero byte would otherwise
  // end the string at once.
  const Case cases[] = {
      {"CR goes to column 1", "abc\r", "abc", 1, 3, 0},
      {"LF keeps the column", "abc\n", "abc", 4, 4, 0},
      {"CR over text overwrites", "abc\rX", "Xbc", 2, 3, 0},
      {"BS goes left", "ab\bX", "aX", 3, 3, 0},
      {"BS in column 1 stays", "\b\bX", "X", 2, 3, 0},
      {"BEL writes nothing", "a\ab", "ab", 3, 3, 1},
      {"Tab is a glyph", "\tz", "\tz", 3, 3, 0},
      {"byte 0 and high bytes are glyphs", std::string("\0\xFE\xB0", 3),
       std::string("\0\xFE\xB0", 3), 4, 3, 0},
  };
  for (const Case& c : cases) {
    // These locals hide the fixture's members, so bells and row 3 start afresh for every case.
    ScriptedDevice device;
    Console console(device, Columns, Rows, LightGrey, [] {});
    console.MoveCursor(1, 3);
    console.WriteText(c.text);
    EXPECT_EQ(RowText(console.Grid(), 3), c.shown) << c.name;
    EXPECT_EQ(console.Grid().cursorColumn, c.cursorColumn) << c.name;
    EXPECT_EQ(console.Grid().cursorRow, c.cursorRow) << c.name;
    EXPECT_EQ(device.bells, c.bells) << c.name;
  }
}

TEST_F(ConsoleTest, WriteCharAndLineEnd) {
  console.MoveCursor(5, 2);
  // 254 is drawn and moves the cursor to column 6; the bell byte rings and leaves it there, just
  // as in WriteText.
  console.WriteChar(254);
  console.WriteChar('\a');
  console.WriteLineEnd();
  EXPECT_EQ(console.Grid().At(5, 2).glyph, 254);
  EXPECT_EQ(device.bells, 1);
  ExpectCursor(1, 3);
}

// ---- clears

class ColouredStartTest : public ConsoleTest {
 protected:
  ColouredStartTest() : ConsoleTest(0x1E) {}
};

// The grid is filled with the start attribute before anything is written, and the first clear
// keeps it because no colour was set in between. After the colours change, the row clear touches
// row 4 alone, so its neighbours still hold 0x1E.
TEST_F(ColouredStartTest, FirstClearUsesTheStartAttributeLaterClearsTheCurrentOne) {
  for (const Cell& cell : console.Grid().cells) ASSERT_EQ(cell, (Cell{' ', 0x1E}));
  console.MoveCursor(30, 10);
  console.ClearScreen();
  ExpectCursor(1, 1);
  for (const Cell& cell : console.Grid().cells) ASSERT_EQ(cell, (Cell{' ', 0x1E}));

  console.SetBackground(0);
  console.SetForeground(7);
  console.MoveCursor(1, 4);
  console.ClearRowEnd();
  ExpectCursor(1, 4);
  for (int column = 1; column <= Columns; ++column)
    EXPECT_EQ(console.Grid().At(column, 4), (Cell{' ', 0x07}));
  EXPECT_EQ(console.Grid().At(80, 3).attribute, 0x1E);
  EXPECT_EQ(console.Grid().At(1, 5).attribute, 0x1E);
}

TEST_F(ConsoleTest, ClearRowEndStartsAtTheCursor) {
  console.MoveCursor(1, 7);
  console.WriteText(std::string(80, 'x'));
  console.SetForeground(12);
  // Needed because 80 characters wrapped the cursor onto row 8. The clear includes the cursor's
  // own column, so columns 5 to 80 turn blank and column 4 keeps its text and attribute.
  console.MoveCursor(5, 7);
  console.ClearRowEnd();
  ExpectCursor(5, 7);
  EXPECT_EQ(RowText(console.Grid(), 7), "xxxx");
  EXPECT_EQ(console.Grid().At(4, 7).attribute, 0x07);
  for (int column = 5; column <= Columns; ++column)
    EXPECT_EQ(console.Grid().At(column, 7), (Cell{' ', 0x0C}));
}

TEST_F(ConsoleTest, ClearScreenFillsInTheCurrentAttribute) {
  console.WriteText("text");
  // 17 is colour 1 with blink, so with background 3 the blanks are 0xB1: a clear carries the blink
  // bit too.
  console.SetForeground(17);
  console.SetBackground(3);
  console.ClearScreen();
  ExpectCursor(1, 1);
  for (const Cell& cell : console.Grid().cells) ASSERT_EQ(cell, (Cell{' ', 0xB1}));
  ExpectShown();
}

// ---- presentation

TEST_F(ConsoleTest, OutputReachesTheDeviceOnlyAtTheFixedPoints) {
  // Ordinary operations only change the grid.
  console.WriteText("hello\r\nworld");
  console.ClearRowEnd();
  console.MoveCursor(3, 3);
  console.WriteLineEnd();
  console.HideCursor();
  EXPECT_EQ(device.presents, 0);
  // A flush hands over the grid once, cursor included; without a change
  // since, another flush hands over nothing.
  console.Flush();
  EXPECT_EQ(device.presents, 1);
  ExpectShown();
  // The line end from (3, 3) put it at (1, 4).
  EXPECT_EQ(device.shown.cursorColumn, 1);
  EXPECT_EQ(device.shown.cursorRow, 4);
  EXPECT_FALSE(device.shown.CursorVisible());
  console.Flush();
  // An ignored move, an empty text and a colour change leave the grid as it was, so the next flush
  // has nothing to present.
  console.MoveCursor(0, 0);
  console.WriteText("");
  console.SetForeground(3);
  console.Flush();
  EXPECT_EQ(device.presents, 1);
  // A wait for a key shows what was written before it.
  console.WriteText("ab");
  device.Type("k");
  EXPECT_EQ(console.WaitKey(), 'k');
  ASSERT_EQ(device.shownAtRead.size(), 1u);
  EXPECT_EQ(RowText(device.shownAtRead[0], 4), "ab");
  // So does the hand-over to a child.
  console.WriteText("c");
  console.SuspendForChild();
  EXPECT_EQ(RowText(device.shown, 4), "abc");
  EXPECT_EQ(device.suspends, 1);
  console.ResumeAfterChild();
  EXPECT_EQ(device.resumes, 1);
  // One from the first flush, one from WaitKey and one from SuspendForChild; resuming presents
  // nothing here.
  EXPECT_EQ(device.presents, 3);
}

// ---- keys

TEST_F(ConsoleTest, WaitKeyReturnsCodesAndPendingScanCodes) {
  // An extended key takes two calls: the first returns 0, the second its scan code. The unchanged
  // queue size shows that the second call answers from what the console kept and reads no new key.
  device.Type("a");
  device.TypeExtended(75);
  device.Type("\r");
  EXPECT_EQ(console.WaitKey(), 'a');
  EXPECT_EQ(console.WaitKey(), 0);
  EXPECT_EQ(device.keys.size(), 1u);
  EXPECT_EQ(console.WaitKey(), 75);
  EXPECT_EQ(device.keys.size(), 1u);
  EXPECT_EQ(console.WaitKey(), 13);
}

// ---- line editor

class EditLineTest : public ConsoleTest {
 protected:
  // All keys are queued before the edit starts, and EditLine returns at Enter, so `keys` has to
  // end with "\r".
  std::string Edit(std::string_view keys) {
    device.Type(keys);
    return console.EditLine();
  }
};

TEST_F(EditLineTest, EnterEndsTheLineWithALineEnd) {
  console.MoveCursor(1, 5);
  console.WriteText("Location: ");
  EXPECT_EQ(Edit("C:\\BBS\r"), "C:\\BBS");
  EXPECT_EQ(RowText(console.Grid(), 5), "Location: C:\\BBS");
  ExpectCursor(1, 6);
  ExpectShown();
  EXPECT_EQ(Edit("\r"), "");
  ExpectCursor(1, 7);
}

TEST_F(EditLineTest, EachEchoIsShownBeforeTheNextKey) {
  EXPECT_EQ(Edit("ab\b\r"), "a");
  // One snapshot per key read, taken before that key acts: [1] is the screen after "a", [3] the
  // one after Backspace.
  ASSERT_EQ(device.shownAtRead.size(), 4u);
  EXPECT_EQ(RowText(device.shownAtRead[1], 1), "a");
  EXPECT_EQ(RowText(device.shownAtRead[2], 1), "ab");
  EXPECT_EQ(device.shownAtRead[2].cursorColumn, 3);
  EXPECT_EQ(RowText(device.shownAtRead[3], 1), "a");
  EXPECT_EQ(device.shownAtRead[3].cursorColumn, 2);
}

TEST_F(EditLineTest, BackspaceEscAndCtrlA) {
  struct Case {
    const char* keys;
    const char* result;
  };
  // Byte 0x13 erases one character like Backspace: "abc" loses "c" and "b", then "d" gives "ad".
  // Esc and 0x01 drop the whole line. The literal is split before "d", which would otherwise be
  // read as another hex digit of the escape.
  const Case cases[] = {
      {"abc\b\x13"
       "d\r",
       "ad"},
      {"\b\bx\r", "x"},
      {"abc\x1b"
       "xy\r",
       "xy"},
      {"abc\x01\r", ""},
  };
  for (const Case& c : cases) {
    // The console is shared by the cases, so the row is emptied to keep an earlier answer out of
    // the comparison.
    console.MoveCursor(1, 10);
    console.ClearRowEnd();
    EXPECT_EQ(Edit(c.keys), c.result) << c.keys;
    EXPECT_EQ(RowText(console.Grid(), 10), c.result) << c.keys;
  }
}

// Byte 0x04 copies one character of the previous line and 0x06 the rest of it. From "abc", two
// single copies and "X" make "abX", which then is the line to recall.
TEST_F(EditLineTest, RecallCopiesThePreviousLine) {
  EXPECT_EQ(Edit("\x06\x04"
                 "abc\r"),
            "abc");  // nothing to recall in the first line
  EXPECT_EQ(Edit("\x06\r"), "abc");
  EXPECT_EQ(Edit("\x04\x04X\r"), "abX");
  EXPECT_EQ(Edit("\x06\r"), "abX");
  EXPECT_EQ(RowText(console.Grid(), 4), "abX");
}

// The shorter line overwrites the start of the old one, leaving "xy", CR, LF, "efgh"; the copy
// ends at the CR and does not run on into "efgh".
TEST_F(EditLineTest, RecallStopsAtTheLineEndOfAShorterLine) {
  EXPECT_EQ(Edit("abcdefgh\r"), "abcdefgh");
  EXPECT_EQ(Edit("xy\r"), "xy");
  EXPECT_EQ(Edit("\x06\r"), "xy");
}

// In the last step the limit starts at 6, "wxyz" plus CR LF. Four recalled and three typed
// characters reach 7, so after Esc the recall gives all seven, while the old "h" behind them stays
// out.
TEST_F(EditLineTest, RecallStopsAtTheRecallLimit) {
  EXPECT_EQ(Edit("abcdefgh\r"), "abcdefgh");
  EXPECT_EQ(Edit("xy\r"), "xy");
  // "wxyz" overwrites the previous CR LF; the old "efgh" behind it lies past
  // the limit of 4 (2 characters plus CR LF) and stays out of reach.
  EXPECT_EQ(Edit("wxyz\x1b\x06\r"), "wxyz");
  // Typing past the limit raises it.
  EXPECT_EQ(Edit("\x06"
                 "123\x1b\x06\r"),
            "wxyz123");
}

TEST_F(EditLineTest, TheHundredTwentySeventhKeyIsIgnored) {
  const std::string full(Console::EditLimit, 'k');
  // The three "Z" are dropped without a bell, yet Enter still ends the full line.
  EXPECT_EQ(Edit(full + "ZZZ\r"), full);
  EXPECT_EQ(device.bells, 0);
  EXPECT_EQ(RowText(console.Grid(), 2), std::string(Console::EditLimit - Columns, 'k'));
  // The recall reaches the whole 126 characters and no further.
  EXPECT_EQ(Edit("\x06Q\r"), full);
}

TEST_F(EditLineTest, ControlAndExtendedKeysAreIgnored) {
  device.Type("a");
  // The 0 and the scan code must be dropped together; were 0 alone ignored, 75 would enter the
  // line as "K".
  device.TypeExtended(75);  // 'K'
  // Tab and byte 7 do nothing here, although WriteText draws the one and rings for the other. A
  // plain 3 is ignored as well and is not taken as a break.
  device.Type("\t\x1a\x02\x03\x07");
  device.TypeExtended(77);  // 'M'
  device.Type("b");
  device.TypeExtended(59);  // F1, ';'
  device.Type("\r");
  EXPECT_EQ(console.EditLine(), "ab");
  EXPECT_EQ(RowText(console.Grid(), 1), "ab");
  EXPECT_EQ(device.bells, 0);
}

TEST_F(EditLineTest, HighAndDelBytesAreTaken) {
  const std::string typed = "\x7F\x80\xB0\xFE\xFF";
  EXPECT_EQ(Edit(typed + "\r"), typed);
  EXPECT_EQ(RowText(console.Grid(), 1), typed);
}

// The 80 characters wrap the cursor to (1, 6). Backspace cannot go back to row 5, so the result
// shrinks to 77 characters while the screen still shows 80.
TEST_F(EditLineTest, BackspaceAfterAWrappedEchoStaysInColumnOne) {
  console.MoveCursor(1, 5);
  const std::string answer(Columns, 'w');
  EXPECT_EQ(Edit(answer + "\b\b\b\r"), std::string(Columns - 3, 'w'));
  EXPECT_EQ(RowText(console.Grid(), 5), answer);
  EXPECT_EQ(RowText(console.Grid(), 6), "");
  ExpectCursor(1, 7);
}

TEST_F(EditLineTest, BackspaceAfterAWrapOnTheLastRow) {
  // Ten digits fill columns 71 to 80 and scroll up to row 24, leaving "abc" on row 25. Three
  // Backspaces erase those; the fourth takes "9" from the result but not from the screen. Enter
  // scrolls again, so the digits end on row 23.
  console.MoveCursor(71, 25);
  EXPECT_EQ(Edit("0123456789abc\b\b\b\b\r"), "012345678");
  EXPECT_EQ(RowText(console.Grid(), 23), std::string(70, ' ') + "0123456789");
  EXPECT_EQ(RowText(console.Grid(), 24), "");
}

// ---- Ctrl-Break

TEST_F(ConsoleTest, BreakAtWaitKeyWritesCaretCAndEnds) {
  console.MoveCursor(1, 5);
  console.WriteText("Prompt: ");
  device.TypeBreak();
  device.Type("typed ahead");
  EXPECT_THROW(console.WaitKey(), BreakTaken);
  EXPECT_EQ(breaks, 1);
  // The handler throws, so the text, "^C" and the line end were presented before it was called.
  EXPECT_EQ(RowText(device.shown, 5), "Prompt: ^C");
  EXPECT_EQ(device.shown.cursorColumn, 1);
  EXPECT_EQ(device.shown.cursorRow, 6);
  // A break also discards the keys typed after it.
  EXPECT_TRUE(device.keys.empty());
}

TEST_F(EditLineTest, BreakInsideEditLine) {
  console.WriteText("Path: ");
  device.TypeBreak();
  EXPECT_THROW(console.EditLine(), BreakTaken);
  EXPECT_EQ(RowText(device.shown, 1), "Path: ^C");
  EXPECT_EQ(device.shown.cursorRow, 2);
}

TEST_F(ConsoleTest, BreakTypedAheadIsTakenAtTheNextOutput) {
  struct Case {
    const char* name;
    void (*output)(Console&);
  };
  const Case cases[] = {
      {"WriteText", [](Console& c) { c.WriteText("hello"); }},
      {"WriteChar", [](Console& c) { c.WriteChar('h'); }},
      {"WriteLineEnd", [](Console& c) { c.WriteLineEnd(); }},
      {"ClearRowEnd", [](Console& c) { c.ClearRowEnd(); }},
      {"ClearScreen", [](Console& c) { c.ClearScreen(); }},
  };
  for (const Case& c : cases) {
    ScriptedDevice device;
    int breaks = 0;
    Console console(device, Columns, Rows, LightGrey, [&] {
      ++breaks;
      throw BreakTaken{};
    });
    console.MoveCursor(1, 8);
    console.WriteText("row 8");
    // The waiting "x" in front checks that output finds a break behind other keys; both are
    // discarded.
    device.Type("x");
    device.TypeBreak();
    EXPECT_THROW(c.output(console), BreakTaken) << c.name;
    EXPECT_EQ(breaks, 1) << c.name;
    // Nothing of the interrupted output appears: the break is taken before the operation does its
    // work.
    EXPECT_EQ(RowText(device.shown, 8), "row 8^C") << c.name;
    EXPECT_EQ(device.shown.cursorRow, 9) << c.name;
    EXPECT_TRUE(device.keys.empty()) << c.name;
  }
}

// RaiseBreak merely marks the break. The next write shows "^C" in the current colour and drops its
// own "z"; the mark is then gone, so the second "z" is written, on row 2 after the break's line
// end.
TEST_F(ConsoleTest, RaisedBreakIsTakenOnceAtTheNextOutput) {
  console.RaiseBreak();
  console.SetForeground(2);  // not screen output
  EXPECT_EQ(breaks, 0);
  EXPECT_THROW(console.WriteChar('z'), BreakTaken);
  EXPECT_EQ(RowText(device.shown, 1), "^C");
  EXPECT_EQ(device.shown.At(1, 1).attribute, 0x02);
  console.WriteChar('z');
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(RowText(console.Grid(), 2), "z");
}

// When the handler returns, WaitKey returns 0 and does not wait on. The arrow's 72 is discarded
// with the break, so that 0 is not followed by a scan code and the next call gives "q".
TEST(ConsoleBreak, AReturningHandlerDoesNotLoop) {
  ScriptedDevice device;
  int breaks = 0;
  Console console(device, Columns, Rows, LightGrey, [&] { ++breaks; });
  device.TypeExtended(72);
  device.TypeBreak();
  EXPECT_EQ(console.WaitKey(), 0);
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(RowText(console.Grid(), 1), "^C");
  device.Type("q");
  EXPECT_EQ(console.WaitKey(), 'q');  // the scan code went with the break
  EXPECT_EQ(breaks, 1);
}

}  // namespace
}  // namespace rux
