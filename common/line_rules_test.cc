/*
 * Runs short scripts of reads over in-memory inputs and checks both what each read returns and
 * which byte is left unread. A Case holds an input and its Steps, which share one source, so each
 * step starts where the one before it stopped. The whole script is repeated for each load size,
 * since the results must not depend on where one block ends and the next begins. Fitting to the
 * text width has a small table of its own.
 */
#include "common/line_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/record_format.h"
#include "common/string_source.h"

namespace rux {
namespace {

// Load sizes that put boundaries between every pair of bytes, inside CR LF,
// and nowhere in short inputs.
constexpr std::size_t LoadSizes[] = {1, 2, 3, 17, 128, 300};

enum class Read { Line, Field, Raw };

struct Step {
  Read read;
  std::size_t cap;       // unused for Raw
  std::string expected;  // for Raw: the one byte
};

struct Case {
  const char* name;
  std::string input;
  std::vector<Step> steps;
  int nextByte;  // what Peek shows after the steps; -1 at the physical end
};

// These two stand before Cases because its entries use them while it is built, and constants in
// one file are initialised in the order of their definition.
const std::string Z(1, static_cast<char>(CtrlZ));
const std::string Seventy9(79, 'a');

Step Line(std::string expected, std::size_t cap = TextWidth) {
  return {Read::Line, cap, std::move(expected)};
}
Step Field(std::string expected, std::size_t cap = TextWidth) {
  return {Read::Field, cap, std::move(expected)};
}
// Holds the byte as a one-character string, so that the three kinds of read share one Step type;
// the cap of 0 is not looked at.
Step Raw(int byte) { return {Read::Raw, 0, std::string(1, static_cast<char>(byte))}; }

// In CrCrLfEndsTwoLines the first CR ends "a", as no LF follows it, the CR LF then ends an empty
// line, and "b" ends with the input. The input with a NUL gives its length of 7, or the string
// would stop at the NUL.
const std::vector<Case> Cases = {
    {"CrLfLines", "abc\r\ndef\r\n", {Line("abc"), Line("def"), Line(""), Line("")}, -1},
    {"BareCrWithoutFinalEnd", "abc\rdef", {Line("abc"), Line("def"), Line("")}, -1},
    {"BareLfIsText", "abc\ndef\r\n", {Line("abc\ndef"), Line("")}, -1},
    {"OnlyOneLfBelongsToTheEnd", "abc\r\n\ndef\r\n", {Line("abc"), Line("\ndef"), Line("")}, -1},
    {"CrCrLfEndsTwoLines", "a\r\r\nb", {Line("a"), Line(""), Line("b")}, -1},
    {"ExactlyCapCharacters", Seventy9 + "\r\nnext\r\n", {Line(Seventy9), Line("next")}, -1},
    {"LongLineCutAndSkipped",
     std::string(100, 'b') + "\r\nnext",
     {Line(std::string(79, 'b')), Line("next")},
     -1},
    {"LongLineCap255",
     std::string(300, 'c') + "\r\nz",
     {Line(std::string(255, 'c'), 255), Line("z", 255)},
     -1},
    {"CtrlZIsTheLogicalEnd", "ab" + Z + "cd\r\nef", {Line("ab"), Line(""), Line("")}, CtrlZ},
    {"CtrlZWhileSkippingTheRest", "abcdef" + Z + "\r\nxyz", {Line("abc", 3), Line("", 3)}, CtrlZ},
    {"LfOnlyFileIsOneLine", "one\ntwo\nthree\n", {Line("one\ntwo\nthree\n"), Line("")}, -1},
    {"LfOnlyFileCut", "one\ntwo\nthree\n", {Line("one\nt", 5), Line("", 5)}, -1},
    {"EmptyFile", "", {Line(""), Field(""), Raw(CtrlZ), Raw(CtrlZ), Line("")}, -1},
    {"OtherBytesPassUnchanged",
     std::string("\t a\0\x80\xff ", 7) + "\r\n",
     {Line(std::string("\t a\0\x80\xff ", 7)), Line("")},
     -1},
    {"FieldStopsBeforeCr", "abc\r\nx", {Field("abc"), Field("")}, CR},
    {"FieldAtCtrlZ", Z + "abc", {Field(""), Field("")}, CtrlZ},
    {"FieldCapLeavesTheRest", "abcdef\r\n", {Field("abcd", 4), Field("ef", 4)}, CR},
    {"FieldKeepsLf", "a\nb\rc", {Field("a\nb")}, CR},
    {"RawThroughLineEnd", "\r\n", {Raw(CR), Raw(LF), Raw(CtrlZ), Raw(CtrlZ)}, -1},
    {"RawConsumesARealCtrlZ", Z + "x", {Raw(CtrlZ), Raw('x'), Raw(CtrlZ)}, -1},
    {"RecordReadByRawThenField",
     "0" + Seventy9 + "0hi\r",
     {Raw('0'), Field(Seventy9), Raw('0'), Field("hi")},
     CR},
};

class LineRulesTest : public testing::TestWithParam<Case> {};

TEST_P(LineRulesTest, ReadsByTheRules) {
  const Case& c = GetParam();
  for (std::size_t loadSize : LoadSizes) {
    SCOPED_TRACE("load size " + std::to_string(loadSize));
    // The steps consume the source, so each load size needs a fresh one.
    StringSource source(c.input, loadSize);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      switch (step.read) {
        case Read::Line:
          EXPECT_EQ(ReadLineCapped(source, step.cap), step.expected);
          break;
        case Read::Field:
          EXPECT_EQ(ReadTextField(source, step.cap), step.expected);
          break;
        case Read::Raw:
          EXPECT_EQ(ReadRawByte(source), static_cast<unsigned char>(step.expected[0]));
          break;
      }
    }
    // Shows whether a stop byte was consumed: after FieldStopsBeforeCr the CR is still next, while
    // after CrLfLines nothing is left.
    EXPECT_EQ(source.Peek(), c.nextByte);
  }
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LineRulesTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A TAB counts as one character and is not expanded: "a\tb" is 3 long and gets 76 spaces to reach
// 79.
TEST(FitToWidthTest, CutsOrPadsToTextWidth) {
  struct {
    std::string text, expected;
  } cases[] = {
      {"", std::string(79, ' ')},
      {std::string(80, 'x'), std::string(79, 'x')},
      {Seventy9, Seventy9},
      {"a\tb", "a\tb" + std::string(76, ' ')},
      {"  lead ", "  lead " + std::string(72, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FitToWidth(c.text), c.expected);
  }
}

}  // namespace
}  // namespace rux
