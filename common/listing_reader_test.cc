/*
 * Feeds in-memory listings to ListingReader and compares what comes out with the expected lines,
 * encoding, line-end rule, problems and UTF-8 hint. A table of Case entries drives one
 * parameterized test, which reads each input once per load size, because the result must not
 * depend on where the source's loads break. Two more tests work without the table: one takes
 * ReadLineCapped as the model for listings whose first line end is a CR, the other looks at what
 * the source holds after a single line. The last compares warning texts built from hand-made
 * LineProblem values.
 */
#include "common/listing_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/line_rules.h"
#include "common/record_format.h"
#include "common/string_source.h"

namespace rux {
namespace {

// Boundaries inside the byte order mark, inside CR LF, inside multi-byte
// characters, and nowhere.
constexpr std::size_t LoadSizes[] = {1, 2, 3, 128};

const std::string Bom = "\xEF\xBB\xBF";
// Kept apart from the literals around it, since a hexadecimal escape takes in the hex digits that
// follow: "\x1a" run together with "c" would be one escape. Bom and Z are built at start-up in
// order of definition, so both must stay above Cases, which joins them into its inputs.
const std::string Z(1, static_cast<char>(CtrlZ));

// LineProblem with the look-alikes as a plain number, so that a case can join the bit constants
// with |. Both the table and the test fill it by position, so the order of the fields matters.
struct Problem {
  std::size_t line, column;
  bool brokenByte;
  char32_t value;
  std::size_t more;
  unsigned long lookAlikes = 0;  // bit i for LookAlikes[i]
};

// Bits of the look-alikes in LookAlikes' order.
constexpr unsigned long EnDash = 1, EmDash = 2, LeftSingle = 4, RightSingle = 8, LeftDouble = 16,
                        RightDouble = 32, Ellipsis = 64;

// Values are given by position and the last two have defaults: a case without problems can end at
// lfLineEnds, but one that sets firstUtf8Line must write {} for problems first.
struct Case {
  const char* name;
  std::string input;
  bool forceUtf8;
  std::size_t cap;
  std::vector<std::string> lines;  // then one more read must give ""
  ListingEncoding encoding;
  bool lfLineEnds;
  std::vector<Problem> problems = {};
  std::size_t firstUtf8Line = 0;  // 0: none
};

// Failures name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr auto Raw = ListingEncoding::Raw;
constexpr auto Utf8 = ListingEncoding::Utf8;

// Repeats a whole UTF-8 character, where std::string's fill constructor takes a single byte.
// CapCountsCharacters makes 80 three-byte characters with it, 240 bytes; a cap of 79 gives 79
// bytes C4 and skips the 80th character.
std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// In CrFirstMetWhileSkipping the cap of 3 keeps "abc"; the CR met while "def" is skipped settles
// the rule, so the later LF is text and the next line is "q\nx". In BrokenBytesEachAQuestionMark
// the bytes E2, 82 and FF each become "?", so the problem names column 2, byte E2 and 2 more.
// Utf8CutByTheCapStillCounts keeps a whole C3 A9 within its cap of 4 and gives the hint;
// OnlyACutTailIsNotEnough keeps just the lead byte E2 and does not.
const std::vector<Case> Cases = {
    // A CR first: the old rules, so a later bare LF is text.
    {"CrFirstKeepsBareLfAsText", "abc\r\ndef\nghi\r\n", false, 79, {"abc", "def\nghi"}, Raw, false},
    {"CrFirstCrLfLf", "a\r\n\nb\r\n", false, 79, {"a", "\nb"}, Raw, false},
    {"LfFirstAnyLineEnd",
     "abc\ndef\r\nghi\rjkl",
     false,
     79,
     {"abc", "def", "ghi", "jkl"},
     Raw,
     true},
    {"LfFirstCrLfLfIsTwoEnds", "a\nb\r\n\nc", false, 79, {"a", "b", "", "c"}, Raw, true},
    {"LfFirstMetWhileSkipping", "abcdef\nxyz\n", false, 3, {"abc", "xyz"}, Raw, true},
    {"CrFirstMetWhileSkipping", "abcdef\rq\nxyz\r", false, 3, {"abc", "q\nx"}, Raw, false},
    {"CtrlZBeforeAnyLineEnd", "ab" + Z + "\ncd\n", false, 79, {"ab"}, Raw, false},
    {"CtrlZAfterLfRule", "a\nb" + Z + "c\n", false, 79, {"a", "b"}, Raw, true},
    {"PartOfAMarkIsText", "\xEF\xBBx\r\n", false, 79, {"\xEF\xBBx"}, Raw, false},
    {"MarkAlone", Bom, false, 79, {}, Utf8, false},
    {"GlyphsBackToTheirBytes",
     Bom + "\u25D9\u25CB\u266A\u2192\u2400\u00E9\u2500\u00A0\t\x1b"
           "A\r\n",
     false,
     79,
     {std::string("\x0a\x09\x0d\x1a\x00\x82\xC4\xFF\t\x1b"
                  "A",
                  11)},
     Utf8,
     false},
    {"Utf8LineEnds",
     Bom + "a\nb\rc\r\nd\r\n\ne",
     false,
     79,
     {"a", "b", "c", "d", "", "e"},
     Utf8,
     false},
    {"CapCountsCharacters",
     Bom + Repeat("\u2500", 80) + "\nx",
     false,
     79,
     {std::string(79, '\xC4'), "x"},
     Utf8,
     false},
    {"ForcedWithoutMark", "\xC3\xA9\n\xE2\x94\x80", true, 79, {"\x82", "\xC4"}, Utf8, false},
    {"ForcedSkipsTheMark", Bom + "a\n", true, 79, {"a"}, Utf8, false},
    {"CtrlZEndsUtf8Text", Bom + "ab" + Z + "\ncd", false, 79, {"ab"}, Utf8, false},
    {"UnmappableCharacters",
     Bom + "ok\na\u20ACb\U0001F600\nfine",
     false,
     79,
     {"ok", "a?b?", "fine"},
     Utf8,
     false,
     {{2, 2, false, U'\u20AC', 1}}},
    {"BrokenBytesEachAQuestionMark",
     Bom + "a\xE2\x82"
           "b\xFF\n",
     false,
     79,
     {"a??b?"},
     Utf8,
     false,
     {{1, 2, true, 0xE2, 2}}},
    {"BrokenLeadBeforeLineEnd",
     Bom + "a\xE2\r\nb",
     false,
     79,
     {"a?", "b"},
     Utf8,
     false,
     {{1, 2, true, 0xE2, 0}}},
    {"OverlongAndSurrogateAreBroken",
     Bom + "\xC0\xAF\xED\xA0\x80",
     false,
     79,
     {"?????"},
     Utf8,
     false,
     {{1, 1, true, 0xC0, 4}}},
    {"BrokenTailAtTheEnd",
     Bom + "x\xF0\x9F",
     false,
     79,
     {"x??"},
     Utf8,
     false,
     {{1, 2, true, 0xF0, 1}}},
    {"ProblemPastTheCapIsSkipped", Bom + "abc\u20AC\n", false, 3, {"abc"}, Utf8, false},
    {"LookAlikesOfTypographicCharacters",
     Bom + "\u2018a\u2019 \u201Cb\u201D c\u2013d\u2014e\u2026\nplain",
     false,
     79,
     {"'a' \"b\" c-d-e...", "plain"},
     Utf8,
     false,
     {{1, 0, false, 0, 0,
       EnDash | EmDash | LeftSingle | RightSingle | LeftDouble | RightDouble | Ellipsis}}},
    {"LookAlikeIsFittedAtTheCap",
     Bom + "ab\u2026cd\nx\u2026",
     false,
     4,
     {"ab..", "x..."},
     Utf8,
     false,
     {{1, 0, false, 0, 0, Ellipsis}, {2, 0, false, 0, 0, Ellipsis}}},
    {"LookAlikesBesideQuestionMarks",
     Bom + "\u2019\u20AC\u2026\xFF\u2019",
     false,
     79,
     {"'?...?'"},
     Utf8,
     false,
     {{1, 2, false, U'\u20AC', 1, RightSingle | Ellipsis}}},
    {"LookAlikePastTheCapIsSkipped", Bom + "abc\u2019\n", false, 3, {"abc"}, Utf8, false},
    {"RawListingKeepsTheBytesOfACurlyQuote",
     "it\xE2\x80\x99s\r\n",
     false,
     79,
     {"it\xE2\x80\x99s"},
     Raw,
     false,
     {},
     1},
    {"RawLineThatReadsAsUtf8",
     "head\r\nplain\r\nx \xC3\xA9\r\n",
     false,
     79,
     {"head", "plain", "x \xC3\xA9"},
     Raw,
     false,
     {},
     3},
    // Box drawing in code page 437 can hold a valid pair (C4 B3) but the
    // line as a whole is not UTF-8.
    {"CodePageBoxIsNotUtf8",
     "\xDA\xC4\xB3\xC4\xBF\r\n",
     false,
     79,
     {"\xDA\xC4\xB3\xC4\xBF"},
     Raw,
     false},
    {"Utf8CutByTheCapStillCounts",
     "a\xC3\xA9\xE2\x94\x80\r\n",
     false,
     4,
     {"a\xC3\xA9\xE2"},
     Raw,
     false,
     {},
     1},
    {"OnlyACutTailIsNotEnough", "abc\xE2\x94\x80\r\n", false, 4, {"abc\xE2"}, Raw, false},
};

class ListingReaderTest : public testing::TestWithParam<Case> {};

TEST_P(ListingReaderTest, ReadsLines) {
  const Case& c = GetParam();
  for (std::size_t loadSize : LoadSizes) {
    SCOPED_TRACE("load size " + std::to_string(loadSize));
    StringSource source(c.input, loadSize);
    ListingReader reader(source, c.forceUtf8);
    // Checked before any line is read, since the constructor settles the encoding. LfLineEnds and
    // FirstUtf8Line depend on the bytes met while reading, so they are checked after the last
    // line.
    EXPECT_EQ(reader.Encoding(), c.encoding);
    std::vector<Problem> problems;
    // Goes one step past the listed lines, where the read must give "". MarkAlone lists no lines,
    // so that is its only read.
    for (std::size_t i = 0; i <= c.lines.size(); ++i) {
      const std::string expected = i < c.lines.size() ? c.lines[i] : "";
      EXPECT_EQ(reader.ReadLine(c.cap).view(), expected) << "line " << i + 1;
      // Tells of the latest read only, so it is copied before the next ReadLine replaces it.
      if (const auto& p = reader.LastLineProblem()) {
        problems.push_back(
            {p->line, p->column, p->brokenByte, p->value, p->more, p->lookAlikes.to_ulong()});
      }
    }
    EXPECT_EQ(reader.LfLineEnds(), c.lfLineEnds);
    EXPECT_EQ(reader.FirstUtf8Line().value_or(0), c.firstUtf8Line);
    // ASSERT rather than EXPECT, because the loop below uses one index for both lists and would
    // run past the end of a shorter expected one.
    ASSERT_EQ(problems.size(), c.problems.size());
    for (std::size_t i = 0; i < problems.size(); ++i) {
      EXPECT_EQ(problems[i].line, c.problems[i].line);
      EXPECT_EQ(problems[i].column, c.problems[i].column);
      EXPECT_EQ(problems[i].brokenByte, c.problems[i].brokenByte);
      EXPECT_EQ(static_cast<unsigned>(problems[i].value),
                static_cast<unsigned>(c.problems[i].value));
      EXPECT_EQ(problems[i].more, c.problems[i].more);
      EXPECT_EQ(problems[i].lookAlikes, c.problems[i].lookAlikes);
    }
  }
}

// The case name becomes part of the test name, so it must be unique and use only characters
// googletest accepts there.
INSTANTIATE_TEST_SUITE_P(Cases, ListingReaderTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Whenever a CR comes before the first LF, every line is what the old rules
// give, whatever follows.
TEST(ListingReaderRules, CrFirstMatchesTheReadingRules) {
  // Each input needs a CR before its first LF, or the LF rule would apply. The runs of 100 and 300
  // characters overrun caps of 79 and 255, and the mark's bytes in the last input do not stand at
  // the start, so they are text.
  const std::string inputs[] = {
      "x\r" + std::string("a\nb\r\n\n\rc\r\r\nd") + Z + "e",
      std::string(100, 'q') + "\r\n" + std::string(300, 'w') + "\n\r\nlast",
      "\r\n\n\n\r\xEF\xBB\xBF"
      "a\n",
  };
  for (const std::string& input : inputs) {
    for (std::size_t cap : {std::size_t{3}, TextWidth, TextCapacity}) {
      // Reading uses a source up, so the model and the reader each get their own. Their load sizes
      // differ on purpose: 128 against 1 must give the same lines.
      StringSource model(input, 128);
      StringSource read(input, 1);
      ListingReader reader(read, false);
      // No input holds more than five CRs, so twelve reads also compare the two after the end of
      // the text.
      for (int line = 0; line < 12; ++line)
        EXPECT_EQ(reader.ReadLine(cap).view(), ReadLineCapped(model, cap).view())
            << "line " << line + 1;
      EXPECT_FALSE(reader.LfLineEnds());
    }
  }
}

// A reader used for one line leaves the source right after that line.
TEST(ListingReaderRules, HandsBackWhatItConsumed) {
  // The second value is what Peek must give afterwards, -1 for the physical end. In "ab\r\ncd" the
  // LF belongs to the line end, so 'c' comes next; "\xEF\xBBx" only begins like a mark, and its
  // line must still end before 'y'.
  const std::pair<std::string, int> cases[] = {
      {"ab\r\ncd", 'c'}, {"\xEF\xBBx\ny", 'y'}, {Bom + "a\nb", 'b'}, {"abc", -1}};
  for (const auto& [input, next] : cases) {
    for (std::size_t loadSize : LoadSizes) {
      StringSource source(input, loadSize);
      { ListingReader(source, false).ReadLine(TextWidth); }
      EXPECT_EQ(source.Peek(), next) << testing::PrintToString(input) << " load " << loadSize;
    }
  }
}

TEST(LineProblemWarningTest, NamesTheLineColumnAndWhat) {
  // Column 0 leaves out the column and the "?" part, so only look-alikes are named. Their set is
  // given as bits: RightSingle is 8, bit 3, and LookAlikes[3] is U+2019. When a line has both, the
  // look-alikes follow after a semicolon.
  struct {
    LineProblem problem;
    std::string expected;
  } cases[] = {
      {{12, 5, false, U'\u20AC', 0, {}},
       "Warning: line 12, column 5: U+20AC is not in code page 437, written as \"?\""},
      {{759, 79, false, U'\U0001F600', 3, {}},
       "Warning: line 759, column 79: U+1F600 is not in code page 437, written as \"?\" "
       "(3 more in this line)"},
      {{1, 1, true, 0xE2, 1, {}},
       "Warning: line 1, column 1: byte 0xE2 is not UTF-8, written as \"?\" (1 more in this line)"},
      {{13, 0, false, 0, 0, LookAlikeSet(RightSingle)},
       "Warning: line 13: U+2019 is not in code page 437, written as its look-alike"},
      {{14, 0, false, 0, 0, LookAlikeSet(LeftDouble | RightDouble)},
       "Warning: line 14: U+201C and U+201D are not in code page 437, written as their "
       "look-alikes"},
      {{15, 0, false, 0, 0, LookAlikeSet(EnDash | RightSingle | Ellipsis)},
       "Warning: line 15: U+2013, U+2019 and U+2026 are not in code page 437, written as their "
       "look-alikes"},
      {{16, 3, true, 0xFF, 0, LookAlikeSet(EmDash | Ellipsis)},
       "Warning: line 16, column 3: byte 0xFF is not UTF-8, written as \"?\"; U+2014 and U+2026 "
       "written as their look-alikes"},
  };
  for (const auto& c : cases) EXPECT_EQ(LineProblemWarning(c.problem), c.expected);
}

}  // namespace
}  // namespace rux
