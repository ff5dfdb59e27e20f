// Whole-program tests of UTF-8 listings and LF line ends: ruxd --utf8, then
// ruxc reading what editors of today save.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/converter_front_end.h"
#include "compiler/ruxc_texts.h"
#include "decompiler/ruxd_texts.h"
#include "tests/program_runner.h"

namespace rux::test {
namespace {

// A record is one attribute byte and Width bytes of text, 80 in all, so a full file has 748 * 80 =
// 59840 bytes.
constexpr std::size_t Records = 748;
constexpr std::size_t Width = 79;
constexpr std::size_t Header = 11;
const std::string CrLf = "\r\n";
const std::string Bom = "\xEF\xBB\xBF";

std::string Opening(std::string_view title) {
  return CrLf + std::string(title) + CrLf + std::string(CreditsLine) + CrLf + CrLf;
}
// The string constants of this file are built in the order they are written, so each one must
// stand below those it uses.
const std::string Progress = "Pass 1 ... " + CrLf + CrLf + "Pass 2 ..." + CrLf;

// The program runs inside `dir`, so relative names in `arguments` and the files it writes under
// fixed names stay in the scratch directory.
RunResult RunIn(const char* binary, const TempDir& dir, std::vector<std::string> arguments) {
  ProgramRun run;
  run.binary = binary;
  run.arguments = std::move(arguments);
  run.directory = dir.path();
  return RunProgram(run);
}

// Gives exactly 79 bytes: "one\r" gets 75 blanks after it, and a longer text loses what is past
// byte 79. It counts bytes, so it is meant for code page text and not for UTF-8.
std::string Padded(const std::string& text) {
  std::string padded(Width, ' ');
  padded.replace(0, std::min(text.size(), Width), text, 0, Width);
  return padded;
}

// The characters of a UTF-8 text: every byte that is not a continuation.
std::size_t CharacterCount(const std::string& utf8) {
  std::size_t count = 0;
  for (char byte : utf8) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

// A CR or LF standing alone stays inside its line. Bytes after the last CR LF fail the test and
// are not returned.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find(CrLf, start)) != std::string::npos;
       start = end + CrLf.size())
    lines.push_back(bytes.substr(start, end - start));
  EXPECT_EQ(start, bytes.size()) << "bytes after the last line end";
  return lines;
}

// Every byte value at many places in the texts, attributes 13 and 26 among
// the others: none of them may cut a record or put one out of step.
std::string EveryByteRecordFile() {
  std::string bytes;
  for (std::size_t k = 0; k < Records; ++k) {
    // 7 and 256 have no common factor, so 748 records go through all 256 attributes: k = 75 gives
    // 525 % 256 = 13, and k = 150 gives 26. In the text each byte is 3 above the one before, and
    // each record starts 79 further on.
    bytes += static_cast<char>((k * 7) % 256);
    for (std::size_t i = 0; i < Width; ++i) bytes += static_cast<char>((k * Width + i * 3) % 256);
  }
  return bytes;
}

// A listing holds no attributes, so the compiler writes "0" for each of them. The step of 80
// touches just the first byte of each record, in a copy of the caller's bytes.
std::string WithAttributesZero(std::string records) {
  for (std::size_t k = 0; k < records.size(); k += Width + 1) records[k] = '0';
  return records;
}

TEST(Utf8ListingTest, EveryByteValueComesBackThroughAUtf8Listing) {
  TempDir dir;
  const std::string original = EveryByteRecordFile();
  // Checks the input itself first: the round trip proves something about every byte value only if
  // all 256 occur in the text, and 13 and 26 also as attributes.
  std::vector<bool> inText(256), asAttribute(256);
  for (std::size_t at = 0; at < original.size(); ++at)
    (at % (Width + 1) == 0 ? asAttribute : inText)[static_cast<unsigned char>(original[at])] = true;
  ASSERT_EQ(std::count(inText.begin(), inText.end(), true), 256);
  ASSERT_TRUE(asAttribute[13] && asAttribute[26]);
  WriteFileBytes(dir / "ORIGINAL", original);

  RunResult d = RunIn(RUXD_BINARY, dir, {"ORIGINAL", "--utf8"});
  ASSERT_EQ(d.exitCode, 0) << d.output << d.errors;
  EXPECT_EQ(d.output, Opening(ruxd::TitleLine) + Progress);  // no record was cut

  const std::string listing = ReadFileBytes(dir / "PCBTEXT.TXT");
  ASSERT_EQ(listing.rfind(Bom, 0), 0u);
  const std::vector<std::string> lines = SplitCrLf(listing.substr(Bom.size()));
  // Stops here on a wrong count, because the loops below index a line for each record.
  ASSERT_EQ(lines.size(), Header + Records);
  EXPECT_EQ(lines[0], std::string(Width, '='));
  for (std::size_t k = 0; k < Records; ++k)
    EXPECT_EQ(CharacterCount(lines[Header + k]), Width) << "record " << k + 1;
  // Record 1 holds the bytes 0, 3, 6, 9, ...: NUL and TAB among them as glyphs.
  EXPECT_EQ(lines[Header].rfind("\u2400\u2665\u2660\u25CB\u2640\u263C\u2195\u00A7\u2191", 0), 0u);
  for (std::size_t k = 0; k < Records; ++k) {
    // The length 5 is needed: without it the string would end before its NUL, and a NUL in the
    // listing would go unnoticed.
    EXPECT_EQ(lines[Header + k].find_first_of(std::string("\r\n\x1a\t\0", 5)), std::string::npos)
        << "record " << k + 1;
  }

  // The listing starts with the mark, so naming --utf8 as well must make no difference to the
  // output or to the record file.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"PCBTEXT.TXT"},
        std::vector<std::string>{"--utf8", "PCBTEXT.TXT"}}) {
    RunResult c = RunIn(RUXC_BINARY, dir, arguments);
    ASSERT_EQ(c.exitCode, 0) << c.output << c.errors;
    EXPECT_EQ(c.output, Opening(ruxc::TitleLine) + Progress);
    EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT"), WithAttributesZero(original));
  }
}

TEST(Utf8ListingTest, ShortRecordFileGivesWhatWasThere) {
  TempDir dir;
  // One whole record, then an attribute and two text bytes: CR and Ctrl-Z.
  const std::string original = "\x1a" + Padded("one\r") + "0\r\x1a";
  // The file has 80 + 3 = 83 bytes, so its second record breaks off after two bytes of text.
  WriteFileBytes(dir / "SHORT", original);
  RunResult d = RunIn(RUXD_BINARY, dir, {"--utf8", "SHORT"});
  ASSERT_EQ(d.exitCode, 0);
  EXPECT_EQ(d.output, Opening(ruxd::TitleLine) + Progress);
  const std::vector<std::string> lines = SplitCrLf(ReadFileBytes(dir / "PCBTEXT.TXT").substr(3));
  ASSERT_EQ(lines.size(), Header + Records);
  // The CR in the text comes out as one glyph: four characters and the 75 blanks that were in the
  // record.
  EXPECT_EQ(lines[Header], "one\u266A" + std::string(Width - 4, ' '));
  // The broken record shows its two bytes without blanks after them, and the records the file does
  // not have become empty lines. The listing still has its full number of lines.
  EXPECT_EQ(lines[Header + 1], "\u266A\u2192");
  EXPECT_EQ(lines[Header + 2], "");
  EXPECT_EQ(lines.back(), "");
}

// One run of ruxc. The name also becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores.
struct ListingCase {
  const char* name;
  std::vector<std::string> arguments;  // before the listing's name
  std::string listing;
  std::vector<std::string> records;  // the first records; blank after them
  std::vector<std::string> notes;    // lines after "Pass 2 ..."
};

// GoogleTest finds this overload by the argument's type and prints the name, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.name; }

// The first line, "header 1", is 8 characters long. Cases that put their own first line in its
// place therefore cut 9 bytes when the line end is a CR and 10 when it is CR LF.
std::string HeaderWith(const std::string& lineEnd) {
  std::string header;
  for (std::size_t i = 1; i <= Header; ++i) header += "header " + std::to_string(i) + lineEnd;
  return header;
}

std::string Lines(const std::vector<std::string>& lines, const std::string& lineEnd) {
  std::string bytes = HeaderWith(lineEnd);
  for (const std::string& line : lines) bytes += line + lineEnd;
  return bytes;
}

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

const std::string LfNote(ruxc::LfLineEndsNote);

// Texts "r1" to "r748", which fill each record, so that a case can add lines past the last one and
// gets no warning about blank records.
std::vector<std::string> AllRecords() {
  std::vector<std::string> texts;
  for (std::size_t k = 1; k <= Records; ++k) texts.push_back("r" + std::to_string(k));
  return texts;
}

// Lengths are counted in characters after the look-alikes are put in: 77 "x", "-", "..." and
// "tail" make 85, so 79 stay and 6 are cut. In a listing without the mark the first line end
// decides: after an LF, each of CR, LF and CR LF ends a line, while after a CR LF a bare LF is
// text. A UTF-8 listing takes all three, so "x\ny\rz" counts as 3 lines, the last without an end.
// Strings with a NUL in them need their length given.
const std::vector<ListingCase> ListingCases = {
    {"MarkWithCrLf",
     {},
     Bom + Lines({"Caf\u00E9 \u2554\u2550\u2557", "\t\u2591"}, CrLf),
     {"Caf\x82 \xC9\xCD\xBB", "\t\xB0"},
     {}},
    {"MarkWithLf", {}, Bom + Lines({"Caf\u00E9", "x"}, "\n"), {"Caf\x82", "x"}, {}},
    {"MarkWithCr", {}, Bom + Lines({"Caf\u00E9", "x"}, "\r"), {"Caf\x82", "x"}, {}},
    // The mark puts the first CR past byte 80: still a listing.
    {"MarkWithCrAfterTheRule",
     {},
     Bom + std::string(Width, '=') + "\r" + Lines({"Caf\u00E9", "x"}, "\r").substr(9),
     {"Caf\x82", "x"},
     {}},
    {"ForcedWithoutMark", {"--utf8"}, Lines({"\u00E9\u00E8"}, "\n"), {"\x82\x8A"}, {}},
    {"GlyphsOfControlsAreTheirBytes",
     {},
     Bom + Lines({"a\u25D9b\u266Ac\u2192d\u2400"}, CrLf),
     {std::string("a\nb\rc\x1a"
                  "d\0",
                  8)},
     {}},
    {"SeventyNineMultiByteCharacters",
     {},
     Bom + Lines({Repeat("\u2550", Width), Repeat("\u00E9", Width + 6) + "tail", "next"}, "\n"),
     {std::string(Width, '\xCD'), std::string(Width, '\x82'), "next"},
     {"Warning: line 13 is longer than 79 characters: 10 characters cut"}},
    {"UnmappableCharacters",
     {},
     Bom + Lines({"ok", "a\u20ACb\U0001F600c\u20AC"}, CrLf),
     {"ok", "a?b?c?"},
     {"Warning: line 13, column 2: U+20AC is not in code page 437, written as \"?\" (2 more in "
      "this line)"}},
    // An editor's typography comes out as ASCII, fitted to 79 after the
    // change; the no-break space has its own byte.
    {"LookAlikes",
     {},
     Bom + Lines({"\u201CIt\u2019s\u201D \u2013 so\u00A0\u2026",
                  Repeat("x", Width - 2) + "\u2014\u2026tail", "\u2018\u20AC\u2019"},
                 "\n"),
     {"\"It's\" - so\xFF...", Repeat("x", Width - 2) + "-.", "'?'"},
     {"Warning: line 12: U+2013, U+2019, U+201C, U+201D and U+2026 are not in code page 437, "
      "written as their look-alikes",
      "Warning: line 13: U+2014 and U+2026 are not in code page 437, written as their "
      "look-alikes",
      "Warning: line 14, column 2: U+20AC is not in code page 437, written as \"?\"; U+2018 and "
      "U+2019 written as their look-alikes",
      // ".." of the ellipsis and "tail" did not fit.
      "Warning: line 13 is longer than 79 characters: 6 characters cut"}},
    {"BrokenUtf8",
     {},
     Bom + Lines({"x\xE9y", "fine", "\xE2\x94"}, "\n"),
     {"x?y", "fine", "??"},
     {"Warning: line 12, column 2: byte 0xE9 is not UTF-8, written as \"?\"",
      "Warning: line 14, column 1: byte 0xE2 is not UTF-8, written as \"?\" (1 more in this "
      "line)"}},
    {"HeaderIsNotReported", {}, Bom + "\u20AC\r\n" + Lines({"a"}, CrLf).substr(10), {"a"}, {}},
    {"CtrlZEndsTheUtf8Text", {}, Bom + Lines({"one", "tw\x1ao", "three"}, "\n"), {"one", "tw"}, {}},
    {"RawLfListing", {}, Lines({"first", "", "third"}, "\n"), {"first", "", "third"}, {LfNote}},
    {"RawLfListingMixedEnds",
     {},
     Lines({"a"}, "\n") + "b\r\nc\rd\n",
     {"a", "b", "c", "d"},
     {LfNote}},
    {"RawCrFirstKeepsBareLf", {}, "h1\r\n" + Lines({"a\nb"}, CrLf).substr(10), {"a\nb"}, {}},
    {"RawUtf8GetsAHint",
     {},
     Lines({"plain", "Caf\u00E9"}, CrLf),
     {"plain", "Caf\xC3\xA9"},
     {ruxc::Utf8HintLine(13)}},
    {"RawLfUtf8GetsBoth",
     {},
     Lines({"Caf\u00E9"}, "\n"),
     {"Caf\xC3\xA9"},
     {LfNote, ruxc::Utf8HintLine(12)}},
    // Lines after the last record are counted by the listing's own line ends.
    {"LfLinesAfterTheLastRecord",
     {},
     Lines(AllRecords(), "\n") + "x\ny\n",
     AllRecords(),
     {LfNote, "Warning: 2 lines after line 759 not read"}},
    {"Utf8LinesAfterTheLastRecord",
     {},
     Bom + Lines(AllRecords(), "\r\n") + "x\ny\rz",
     AllRecords(),
     {"Warning: 3 lines after line 759 not read"}},
    {"RawCodePageBoxGetsNoHint",
     {},
     Lines({"\xDA\xC4\xB3\xC4\xBF", "\x82t\x82"}, CrLf),
     {"\xDA\xC4\xB3\xC4\xBF", "\x82t\x82"},
     {}},
};

class Utf8ListingCases : public testing::TestWithParam<ListingCase> {};

TEST_P(Utf8ListingCases, CompilesAndReports) {
  const ListingCase& c = GetParam();
  TempDir dir;
  WriteFileBytes(dir / "LISTING", c.listing);
  std::vector<std::string> arguments = c.arguments;
  // The listing's name goes last, after the options of the case.
  arguments.push_back("LISTING");
  RunResult run = RunIn(RUXC_BINARY, dir, arguments);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::string notes;
  for (const std::string& note : c.notes) notes += note + CrLf;
  // A listing that ends before its last record says where the blanks begin.
  if (c.records.size() < Records) {
    // With two records given this reads "records 3 to 748 are blank". It comes after the case's
    // own notes, and the order matters because the output is compared as a whole.
    notes += "Warning: the listing ends early: records " + std::to_string(c.records.size() + 1) +
             " to 748 are blank" + CrLf;
  }
  // Compares everything that was printed, so a note or hint that the case does not list fails it
  // too.
  EXPECT_EQ(run.output, Opening(ruxc::TitleLine) + Progress + notes);
  std::string expected;
  for (std::size_t k = 0; k < Records; ++k) {
    expected += '0';
    // Texts are padded with blanks to 79 bytes, and a record the listing did not reach is 79
    // blanks behind its "0".
    expected += Padded(k < c.records.size() ? c.records[k] : "");
  }
  EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT"), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8ListingCases, testing::ValuesIn(ListingCases),
                         [](const testing::TestParamInfo<ListingCase>& info) {
                           // Names a run after its case, as in
                           // "Cases/Utf8ListingCases.CompilesAndReports/MarkWithLf"; by default it
                           // would have only a number.
                           return info.param.name;
                         });

TEST(Utf8ListingTest, HelpListsTheOption) {
  TempDir dir;
  for (const char* binary : {RUXC_BINARY, RUXD_BINARY}) {
    RunResult run = RunIn(binary, dir, {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // The line feed and the two blanks make sure that the option has a line of its own in the help
    // and is not just mentioned in the text of another.
    EXPECT_NE(run.output.find("\n  --utf8 "), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace rux::test
