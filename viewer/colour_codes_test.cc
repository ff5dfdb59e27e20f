/*
 * Table-driven tests that pass a text to ApplyColourCodes and compare the resulting cells with an
 * expected row. A case writes its expected row in short form, as runs of text under one attribute,
 * and Cells spreads those runs into single cells for the comparison. A separate test covers a text
 * longer than the row can hold.
 */
#include "viewer/colour_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rux {
namespace {

// Neighbouring runs may carry the same attribute, since only the cells they expand to are
// compared.
struct Run {
  std::string text;
  TextAttribute attribute;
};

struct CodeCase {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits or underscores, as GoogleTest requires.
  const char* name;
  std::string input;
  std::vector<Run> shown;  // the cells, as runs of one attribute
};

// Gives one cell per byte, in order: {"a", 0x07}, {"b", 0x1E} becomes the cells (a, 0x07) and (b,
// 0x1E). No runs give no cells, which is what an empty input must show.
std::vector<ShownCell> Cells(const std::vector<Run>& runs) {
  std::vector<ShownCell> cells;
  for (const Run& run : runs)
    for (char c : run.text) cells.push_back({static_cast<std::uint8_t>(c), run.attribute});
  return cells;
}

class ColourCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ColourCodes, ApplyAndHide) {
  const ShownRow row = ApplyColourCodes(GetParam().input);
  // Only the cells from begin() to end() are copied, because those past the row's size are not
  // set. Comparing whole vectors checks the count as well as the bytes and attributes.
  EXPECT_EQ(std::vector<ShownCell>(row.begin(), row.end()), Cells(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ColourCodes,
    ::testing::Values(CodeCase{"PlainTextInLightGrey", "Hello", {{"Hello", 0x07}}},
                      CodeCase{"Empty", "", {}},
                      CodeCase{"BackgroundThenForeground", "a@X1Eb", {{"a", 0x07}, {"b", 0x1E}}},
                      CodeCase{"LowerCaseDigits", "@X1eb@Xafc", {{"b", 0x1E}, {"c", 0xAF}}},
                      CodeCase{"MixedCaseDigits", "@XcAx", {{"x", 0xCA}}},
                      // 8 to F in the background digit: that colour minus 8, blinking.
                      CodeCase{"BlinkingBackground", "@X8Fz@XF0y", {{"z", 0x8F}, {"y", 0xF0}}},
                      CodeCase{"LowerCaseXIsText", "@x1Fa", {{"@x1Fa", 0x07}}},
                      CodeCase{"InvalidFirstDigit", "@XG1a", {{"@XG1a", 0x07}}},
                      CodeCase{"InvalidSecondDigit", "@X1Ga", {{"@X1Ga", 0x07}}},
                      CodeCase{"BlankInsideCode", "@X 1a", {{"@X 1a", 0x07}}},
                      CodeCase{"CodeAtTheEnd", "ab@X4F", {{"ab", 0x07}}},
                      CodeCase{"CodeCutAfterOneDigit", "ab@X4", {{"ab@X4", 0x07}}},
                      CodeCase{"CodeCutAfterX", "@X1Fab@X", {{"ab@X", 0x1F}}},
                      CodeCase{"LoneAt", "@", {{"@", 0x07}}},
                      // A failed code gives up only its "@": the code after it still counts.
                      CodeCase{"AtBeforeCode", "@@X2Ea", {{"@", 0x07}, {"a", 0x2E}}},
                      CodeCase{"XBeforeCode", "@X@X2Ea", {{"@X", 0x07}, {"a", 0x2E}}},
                      CodeCase{"CodesBackToBack", "@X1F@X2Ea", {{"a", 0x2E}}},
                      CodeCase{"CodeKeepsColourToTheEnd", "@X47a b ", {{"a b ", 0x47}}},
                      CodeCase{"OtherTokensAreText", "@1@x@E@", {{"@1@x@E@", 0x07}}},
                      CodeCase{"ControlAndHighBytesAreText",
                               std::string("\x01\r\x1a\xdb", 4),
                               {{std::string("\x01\r\x1a\xdb", 4), 0x07}}}),
    [](const ::testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

// The cut is made on the input, before codes are taken out, so the four bytes of "@X1F" use up
// capacity without making a cell. That leaves TextCapacity - 4 cells, the last still in 0x1F.
TEST(ColourCodesRow, TextBeyondCapacityIsCut) {
  const std::string text = "@X1F" + std::string(300, 'a');
  const ShownRow row = ApplyColourCodes(text);
  EXPECT_EQ(row.size, TextCapacity - 4);
  EXPECT_EQ(row.cells[row.size - 1], (ShownCell{'a', 0x1F}));
}

}  // namespace
}  // namespace rux
