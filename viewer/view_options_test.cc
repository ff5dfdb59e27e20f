/*
 * Checks how ruxview's options are read, with no file opened and no real command line parsed.
 * Range texts go straight to ReadRecordRange, while whole option lists are built by hand as
 * CommandLine values and passed to ReadViewOptions, whose result holds either the options or a
 * slip text. The colour cases chain three functions, from the typed word and TERM's value to the
 * final yes or no. Tables of cases cover the accepted and refused forms, and plain tests check the
 * resulting fields and defaults.
 */
#include "viewer/view_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace rux {
namespace {

struct RangeCase {
  // Becomes the last part of the test's name, so it must be unique within its table and hold only
  // letters, digits or underscores, as GoogleTest requires.
  const char* name;
  const char* text;
  // Empty when the text must be refused.
  std::optional<RecordRange> range;
};

class RangeText : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeText, IsReadOrRefused) {
  // Compares two optionals: both empty, or both full with equal ends through RecordRange's own
  // operator==. A refusal is therefore checked in the same line as a value.
  EXPECT_EQ(ReadRecordRange(GetParam().text), GetParam().range);
}

// The bounds are tested on both sides: 748 is the last record accepted and 749 is refused, alone
// or as the end of a span. The huge number is 2^64 + 1, which would wrap to 1 in a 64-bit size_t
// and pass as a valid record, so overflow has to be caught while the digits are read.
INSTANTIATE_TEST_SUITE_P(
    Forms, RangeText,
    ::testing::Values(
        RangeCase{"One", "12", RecordRange{12, 12}},
        RangeCase{"Span", "12-20", RecordRange{12, 20}},
        RangeCase{"Whole", "1-748", RecordRange{1, 748}},
        RangeCase{"LastAlone", "748", RecordRange{748, 748}},
        RangeCase{"SameEnds", "5-5", RecordRange{5, 5}},
        RangeCase{"LeadingZeros", "007-010", RecordRange{7, 10}},
        RangeCase{"Zero", "0", std::nullopt}, RangeCase{"StartsAtZero", "0-5", std::nullopt},
        RangeCase{"PastTheEnd", "749", std::nullopt},
        RangeCase{"EndPastTheEnd", "700-749", std::nullopt},
        RangeCase{"Backwards", "20-12", std::nullopt}, RangeCase{"Empty", "", std::nullopt},
        RangeCase{"OpenStart", "-5", std::nullopt}, RangeCase{"OpenEnd", "5-", std::nullopt},
        RangeCase{"TwoDashes", "1-2-3", std::nullopt}, RangeCase{"Blank", " 5", std::nullopt},
        RangeCase{"Sign", "+5", std::nullopt}, RangeCase{"Letters", "a-b", std::nullopt},
        // Many digits must not wrap round to a small number.
        RangeCase{"Huge", "18446744073709551617", std::nullopt}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// Builds a command line as if already split into option and value pairs, with "" as the value of a
// plain flag. One file name is supplied by default, so that a case about options can't slip merely
// because the name is absent.
CommandLine Line(std::vector<std::pair<std::string, std::string>> options,
                 std::vector<std::string> arguments = {"PCBTEXT"}) {
  CommandLine line;
  line.options = std::move(options);
  line.arguments = std::move(arguments);
  return line;
}

struct SlipCase {
  const char* name;
  CommandLine line;
  // Only whether there is a slip is checked, not its wording, so messages can be reworded without
  // touching the table.
  bool slips;
};

class OptionSlips : public ::testing::TestWithParam<SlipCase> {};

TEST_P(OptionSlips, AreFound) {
  const ViewOptionsReading reading = ReadViewOptions(GetParam().line);
  // Prints the slip on failure, which shows what was refused when a good line is turned down.
  EXPECT_EQ(!reading.slip.empty(), GetParam().slips) << reading.slip;
}

// Conflicting output forms are tried in both orders, since the clash must be found whichever comes
// first. Repeating the same flag is no clash. "sauce" needs "ans": it slips both alone and beside
// "html".
INSTANTIATE_TEST_SUITE_P(
    Lines, OptionSlips,
    ::testing::Values(
        SlipCase{"NameAlone", Line({}), false},
        SlipCase{"HtmlWithAns", Line({{"html", ""}, {"ans", ""}}), true},
        SlipCase{"AnsWithHtml", Line({{"ans", ""}, {"html", ""}}), true},
        SlipCase{"HtmlTwice", Line({{"html", ""}, {"html", ""}}), false},
        SlipCase{"RecordsWithListing", Line({{"records", ""}, {"listing", ""}}), true},
        SlipCase{"DisplayWithRecords", Line({{"records", ""}, {"display", ""}}), true},
        SlipCase{"DisplayWithListing", Line({{"display", ""}, {"listing", ""}}), true},
        SlipCase{"DisplayWithUtf8", Line({{"display", ""}, {"utf8", ""}}), false},
        SlipCase{"SauceWithAns", Line({{"sauce", ""}, {"ans", ""}}), false},
        SlipCase{"SauceAlone", Line({{"sauce", ""}}), true},
        SlipCase{"SauceWithHtml", Line({{"sauce", ""}, {"html", ""}}), true},
        SlipCase{"BadRange", Line({{"range", "9-1"}}), true},
        SlipCase{"BadColour", Line({{"color", "sometimes"}}), true},
        SlipCase{"NoName", Line({}, {}), true}, SlipCase{"TwoNames", Line({}, {"A", "B"}), true}),
    [](const ::testing::TestParamInfo<SlipCase>& info) { return std::string(info.param.name); });

TEST(ViewOptions, TakeWhatTheLineSays) {
  const ViewOptionsReading reading = ReadViewOptions(Line({{"ans", ""},
                                                           {"listing", ""},
                                                           {"range", "3-4"},
                                                           {"color", "never"},
                                                           {"sauce", ""},
                                                           {"output", "page.ans"}},
                                                          {"c:\\bbs\\PCBTEXT"}));
  // Stops here on a slip, as the fields below mean little then; comparing with "" prints the
  // slip's text.
  ASSERT_EQ(reading.slip, "");
  EXPECT_EQ(reading.options.name, "c:\\bbs\\PCBTEXT");
  EXPECT_EQ(reading.options.form, OutputForm::Ans);
  EXPECT_EQ(reading.options.kind, SourceKind::Listing);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(reading.options.range, (RecordRange{3, 4}));
  EXPECT_EQ(reading.options.colour, ColourWhen::Never);
  EXPECT_TRUE(reading.options.sauce);
  EXPECT_EQ(reading.options.output, "page.ans");
}

TEST(ViewOptions, ShowEveryRecordByDefault) {
  const ViewOptionsReading reading = ReadViewOptions(Line({}));
  // Without "display" the range ends at 748, the same limit that ReadRecordRange puts on typed
  // numbers.
  EXPECT_EQ(reading.options.range, (RecordRange{1, 748}));
  EXPECT_EQ(reading.options.kind, SourceKind::Guess);
  EXPECT_EQ(reading.options.output, std::nullopt);
  EXPECT_EQ(reading.options.form, OutputForm::Terminal);
  EXPECT_FALSE(reading.options.utf8);
  EXPECT_FALSE(reading.options.sauce);
}

// A display file has no fixed count of lines; a range still picks some.
TEST(ViewOptions, DisplayShowsEveryLineByDefault) {
  const ViewOptionsReading all = ReadViewOptions(Line({{"display", ""}, {"utf8", ""}}));
  EXPECT_EQ(all.options.kind, SourceKind::Display);
  EXPECT_EQ(all.options.range, (RecordRange{1, EveryLine}));
  EXPECT_TRUE(all.options.utf8);
  // The range comes before "display" on purpose: choosing a display file must not replace a range
  // already given with EveryLine.
  const ViewOptionsReading some = ReadViewOptions(Line({{"range", "2-9"}, {"display", ""}}));
  EXPECT_EQ(some.options.range, (RecordRange{2, 9}));
}

TEST(ViewOptions, TheLastRangeGivenCounts) {
  // The second range replaces the first whole: "7" gives 7 to 7, with nothing kept or merged from
  // 1 to 2.
  const ViewOptionsReading reading = ReadViewOptions(Line({{"range", "1-2"}, {"range", "7"}}));
  EXPECT_EQ(reading.options.range, (RecordRange{7, 7}));
}

struct ColourCase {
  const char* name;
  const char* word;
  bool terminal;
  // Null stands for a variable that is unset and "" for one set but empty; the same holds for
  // `term`.
  const char* noColour;
  const char* term;
  bool wanted;
};

class Colours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(Colours, FollowFlagThenNoColourTermAndTerminal) {
  const ColourCase& c = GetParam();
  const std::optional<ColourWhen> when = ReadColourWhen(c.word);
  // Must be an ASSERT, because the next line dereferences `when`, which is undefined for an empty
  // optional.
  ASSERT_TRUE(when.has_value());
  EXPECT_EQ(ColoursWanted(*when, c.terminal, c.noColour, TermTakesColours(c.term)), c.wanted);
}

// Most auto cases change one thing from the first, so a failure points at the condition that
// broke. "dumb-emacs" shows that TERM is matched whole, not by prefix. "force" gets colours with
// no terminal and no TERM, so it must act as always, and "none" gets none where auto would send
// them.
INSTANTIATE_TEST_SUITE_P(
    Cases, Colours,
    ::testing::Values(ColourCase{"AutoTerminal", "auto", true, nullptr, "xterm", true},
                      ColourCase{"AutoPipe", "auto", false, nullptr, "xterm", false},
                      ColourCase{"AutoNoColour", "auto", true, "1", "xterm", false},
                      ColourCase{"AutoEmptyNoColour", "auto", true, "", "xterm", true},
                      ColourCase{"AutoTermUnset", "auto", true, nullptr, nullptr, false},
                      ColourCase{"AutoTermEmpty", "auto", true, nullptr, "", false},
                      ColourCase{"AutoTermDumb", "auto", true, nullptr, "dumb", false},
                      ColourCase{"AutoTermDumbish", "auto", true, nullptr, "dumb-emacs", true},
                      ColourCase{"AlwaysPipe", "always", false, nullptr, "xterm", true},
                      ColourCase{"AlwaysBeatsNoColour", "always", true, "1", "xterm", true},
                      ColourCase{"AlwaysBeatsDumb", "always", false, nullptr, "dumb", true},
                      ColourCase{"NeverTerminal", "never", true, nullptr, "xterm", false},
                      ColourCase{"TtyWord", "tty", true, nullptr, "xterm", true},
                      ColourCase{"ForceWord", "force", false, nullptr, nullptr, true},
                      ColourCase{"NoneWord", "none", true, nullptr, "xterm", false}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rux
