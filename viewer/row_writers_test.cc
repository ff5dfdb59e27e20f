/*
 * Checks, by exact output, the rows that TerminalWriter and HtmlWriter write and the delays that
 * WithoutPadding strips. The terminal cases form a table: for each one a fresh writer is built
 * from its codes, glyph form, width and margin flag, and one text goes through ApplyColourCodes
 * into Row. Marks such as <f7> stand in for escapes in several code sets, so an expectation shows
 * which codes are sent and in what order.
 */
#include "viewer/row_writers.h"

#include <gtest/gtest.h>

#include <string>

namespace rux {
namespace {

// Codes whose every escape is readable in an expectation.
TerminalCodes MarkedCodes(bool brightByBold, bool withAcs) {
  TerminalCodes codes;
  codes.colours = true;
  codes.reset = "<0>";
  codes.blink = "<k>";
  codes.bold = "<b>";
  codes.dim = "<d>";
  for (int c = 0; c < 16; ++c) codes.foreground[c] = "<f" + std::to_string(c) + ">";
  // Eight backgrounds against sixteen foregrounds: the top bit of a background digit is blink, so
  // @X9E comes out as <k>, <f14> and <g1>.
  for (int c = 0; c < 8; ++c) codes.background[c] = "<g" + std::to_string(c) + ">";
  // When set, colour 15 is sent as <b><f15>; when clear, <f15> alone carries the brightness.
  codes.brightByBold = brightByBold;
  // Two letters are enough to tell the paths apart: \xb0 and \xb1 both map to 'a' and \xfe to '0',
  // while \x01 has no entry and falls back to the ASCII "o".
  if (withAcs) {
    codes.enableAcs = "<e>";
    codes.enterAcs = "<a>";
    codes.exitAcs = "</a>";
    codes.acs['a'] = 'a';
    codes.acs['0'] = '0';
  }
  return codes;
}

struct TerminalCase {
  const char* name;
  TerminalCodes codes;
  GlyphForm form;
  std::size_t width;
  bool margin;
  std::string text;
  std::string expected;
};

class TerminalRows : public ::testing::TestWithParam<TerminalCase> {};

// The row number 12 shows only in the margin cases, padded to three columns as " 12".
TEST_P(TerminalRows, AreWritten) {
  const TerminalCase& c = GetParam();
  TerminalWriter writer(c.codes, c.form, c.width, c.margin);
  std::string out;
  writer.Row(out, 12, ApplyColourCodes(c.text));
  EXPECT_EQ(out, c.expected);
}

const TerminalCodes Bold = MarkedCodes(true, false);
const TerminalCodes Sixteen = MarkedCodes(false, false);
const TerminalCodes Acs = MarkedCodes(true, true);
// With no colours set, rows carry neither colour codes nor a closing reset, though @X codes are
// still hidden from the text.
const TerminalCodes Plain;

// A colour change sends a reset and then the whole new state, because a reset is what ends bold or
// blink: without bold, "@X1Fa@X14b" gives <0><f15><g1>a and then <0><f4><g1>b. Codes go out only
// when a character needs them, so a trailing @X4F adds nothing and an empty row is a bare newline.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalRows,
    ::testing::Values(
        TerminalCase{"StartsLightGreyOnBlack", Bold, GlyphForm::Unicode, 0, false, "ab",
                     "<0><f7><g0>ab<0>\n"},
        TerminalCase{"SameColourSentOnce", Bold, GlyphForm::Unicode, 0, false, "@X1Fa@X1Fb",
                     "<0><b><f15><g1>ab<0>\n"},
        TerminalCase{"BrightAsColour", Sixteen, GlyphForm::Unicode, 0, false, "@X1Fa@X14b",
                     "<0><f15><g1>a<0><f4><g1>b<0>\n"},
        TerminalCase{"BlinkFromBackground", Bold, GlyphForm::Unicode, 0, false, "@X9Ea",
                     "<0><k><b><f14><g1>a<0>\n"},
        TerminalCase{"CodeAtEndSendsNothing", Bold, GlyphForm::Unicode, 0, false, "a@X4F",
                     "<0><f7><g0>a<0>\n"},
        TerminalCase{"EmptyRow", Bold, GlyphForm::Unicode, 0, false, "", "\n"},
        TerminalCase{"UnicodeGlyphs", Plain, GlyphForm::Unicode, 0, false,
                     std::string("\x00\x01\xb0\xfe", 4), "\u2400\u263a\u2591\u25a0\n"},
        TerminalCase{"AlternateSetWhereItHasTheGlyph", Acs, GlyphForm::StandIn, 0, false,
                     "x\xb0\xb1y\xfe", "<0><f7><g0>x<a>aa</a>y<a>0</a><0>\n"},
        // An SGR reset leaves the alternate set as it is.
        TerminalCase{"AlternateSetAfterColourChange", Acs, GlyphForm::StandIn, 0, false,
                     "\xb0@X1F\xb0", "<0><f7><g0><a>a<0><b><f15><g1>a</a><0>\n"},
        TerminalCase{"AsciiWhereTheSetLacksIt", Acs, GlyphForm::StandIn, 0, false, "\x01",
                     "<0><f7><g0>o<0>\n"},
        TerminalCase{"AsciiWithoutAlternateSet", Bold, GlyphForm::StandIn, 0, false, "\xb0",
                     "<0><f7><g0>#<0>\n"},
        TerminalCase{"PlainTextHasNoCodes", Plain, GlyphForm::StandIn, 0, false, "@X1Fa\xb0\x01",
                     "a#o\n"},
        TerminalCase{"CutAtWidth", Plain, GlyphForm::Unicode, 3, false, "@X1Fabcdef", "abc\n"},
        TerminalCase{"DimMargin", Bold, GlyphForm::Unicode, 0, true, "a",
                     "<0><d> 12<0> <0><f7><g0>a<0>\n"},
        TerminalCase{"PlainMargin", Plain, GlyphForm::Unicode, 0, true, "a", " 12 a\n"},
        TerminalCase{"SgrBrightAsBold", PlainSgrCodes(), GlyphForm::Unicode, 0, false, "@X1Fa@X07b",
                     "\x1b[0m\x1b[1m\x1b[37m\x1b[44ma\x1b[0m\x1b[37m\x1b[40mb\x1b[0m\n"},
        TerminalCase{"SgrSixteenColours", PlainSgrCodes(true), GlyphForm::Unicode, 0, false,
                     "@X1Ea@X06b", "\x1b[0m\x1b[93m\x1b[44ma\x1b[0m\x1b[33m\x1b[40mb\x1b[0m\n"}),
    [](const ::testing::TestParamInfo<TerminalCase>& info) {
      // GoogleTest takes this as part of the test's name, so each case needs a distinct name of
      // letters, digits or underscores.
      return std::string(info.param.name);
    });

// The same codes are used both times; only the glyph form differs, and Unicode glyphs have no need
// of the alternate set.
TEST(TerminalWriter, EnablesTheAlternateSetOnceForStandIns) {
  std::string out;
  TerminalWriter(Acs, GlyphForm::StandIn, 0, false).Begin(out);
  EXPECT_EQ(out, "<e>");
  out.clear();
  TerminalWriter(Acs, GlyphForm::Unicode, 0, false).Begin(out);
  EXPECT_EQ(out, "");
}

TEST(WithoutPadding, DropsDelaysAndKeepsEverythingElse) {
  struct Case {
    const char* capability;
    const char* sent;
  };
  // A delay is "$<", a number with an optional decimal, optional "*" or "/" marks, and ">". Text
  // that falls short of that form stays whole, as "$<2" and "$<x>" do. In "$$<3>" the first "$" is
  // ordinary text and only "$<3>" goes.
  for (const Case& c : {
           Case{"\x1b[1m$<2>", "\x1b[1m"},
           Case{"\x1b[m\x0f$<2>", "\x1b[m\x0f"},
           Case{"$<5>\x1b[H$<1.5*/>x", "\x1b[Hx"},
           Case{"$<20/>", ""},
           Case{"\x1b[31m", "\x1b[31m"},
           Case{"cost $5", "cost $5"},
           Case{"$<", "$<"},
           Case{"$<2", "$<2"},
           Case{"$<x>", "$<x>"},
           Case{"$<>", "$<>"},
           Case{"$$<3>", "$"},
       }) {
    SCOPED_TRACE(c.capability);
    EXPECT_EQ(WithoutPadding(c.capability), c.sent);
  }
}

TEST(HtmlWriter, EscapesTextAndTitle) {
  HtmlWriter writer("a<b>&c\x01");
  std::string out;
  writer.Begin(out);
  EXPECT_NE(out.find("<title>ruxview: a&lt;b&gt;&amp;c?</title>"), std::string::npos);
  // Drops the page head, so that the next comparison sees the row alone.
  out.clear();
  // The 9 of @X9A is blink plus background 1 and the A is colour 10, hence "f10 b1 k". Text still
  // in the starting colour gets no span of its own.
  writer.Row(out, 3, ApplyColourCodes("<&>@X9Ax"));
  EXPECT_EQ(out,
            "<span id=\"r3\"><span class=\"n\">  3 </span>&lt;&amp;&gt;"
            "<span class=\"f10 b1 k\">x</span></span>\n");
}

}  // namespace
}  // namespace rux
