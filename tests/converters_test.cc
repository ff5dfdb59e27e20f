// Whole-program tests of ruxc and ruxd: each run happens in a fresh
// directory with a clean environment, and stdout, files and exit codes are
// compared byte for byte.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/converter_front_end.h"
#include "compiler/ruxc_texts.h"
#include "decompiler/ruxd_texts.h"
#include "tests/program_runner.h"

namespace rux::test {
namespace {

constexpr std::size_t Records = 748;
constexpr std::size_t Width = 79;
constexpr std::size_t Header = 11;
constexpr std::size_t RecordFileBytes = 59840;
// A std::string rather than a literal, so that it joins with literals on either side by plain `+`.
const std::string CrLf = "\r\n";

// Ties one converter to what its runs are expected to print and write. The tests pass pointers to
// the two constants below and compare them with &Ruxc to tell the programs apart, so a copy of
// Ruxc would be treated as ruxd.
struct Program {
  const char* binary;
  std::string_view title;
  std::string_view usage;
  // The name that the converter writes in its current directory; tests plant old bytes under it to
  // see whether a run keeps or replaces them.
  const char* destination;
};
const Program Ruxc = {RUXC_BINARY, ruxc::TitleLine, "USAGE: RUXC SRCNAME[.EXT]", "PCBTEXT"};
const Program Ruxd = {RUXD_BINARY, ruxd::TitleLine, "USAGE: RUXD SRCNAME[.EXT]", "PCBTEXT.TXT"};

// An empty line, the title, the credits and another empty line. Runs that stop early are compared
// with exactly this plus their last line, so nothing may come between the two.
std::string Opening(const Program& p) {
  return CrLf + std::string(p.title) + CrLf + std::string(CreditsLine) + CrLf + CrLf;
}
// "Pass 1 ... " keeps its trailing blank and has no line end while the pass runs: a run that stops
// within it shows the runtime error on the same line.
std::string NormalOutput(const Program& p) {
  return Opening(p) + "Pass 1 ... " + CrLf + CrLf + "Pass 2 ..." + CrLf;
}

// The scratch directory becomes the current directory, so the names in `arguments` and the
// destination are relative to it. Cases that depend on PATH or LANG pass their own `environment`.
RunResult RunIn(const Program& p, const TempDir& dir, std::vector<std::string> arguments,
                std::vector<std::string> environment = {}) {
  ProgramRun run;
  run.binary = p.binary;
  run.arguments = std::move(arguments);
  run.directory = dir.path();
  run.environment = std::move(environment);
  return RunProgram(run);
}

// directory_iterator promises no order, so the names are sorted to be comparable with a literal
// list. The order is by byte, which puts capitals before small letters.
std::vector<std::string> TempDirEntriesOf(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// resize works both ways: a shorter text is filled up with blanks and a longer one loses its end.
// "cut\r" in front of a 69-character text gives 73 characters and gets six blanks; a text of 91
// characters would come back as its first 79.
std::string Padded(std::string text) {
  text.resize(Width, ' ');
  return text;
}

// A record file from (attribute, text) pairs, texts padded to the width.
std::string RecordFile(const std::vector<std::pair<char, std::string>>& records) {
  std::string bytes;
  // The right operand is a std::string, so the `+` puts the attribute byte in front of the text
  // instead of adding numbers. Each pair gives 80 bytes whatever the length of its text, which
  // keeps the later records in their places.
  for (const auto& [attribute, text] : records) bytes += attribute + Padded(text);
  return bytes;
}

// What ruxc writes for these record texts: "0" and the text, blank after them.
std::string CompiledRecords(const std::vector<std::string>& texts) {
  std::string bytes;
  // Texts past the 748th are ignored and missing ones become blanks, so the result has 59840 bytes
  // for any input. The attribute is the digit '0' throughout, because a listing carries no
  // attribute that could be put back.
  for (std::size_t k = 0; k < Records; ++k) bytes += '0' + Padded(k < texts.size() ? texts[k] : "");
  return bytes;
}

// ruxc skips a header by counting lines, so any eleven will do. These do not start with 79 equals
// signs either, so ruxd does not take a file made with them for a listing; tests that give both
// programs the same SOURCE rely on that.
std::string HeaderOfOurOwn() {
  std::string header;
  for (std::size_t i = 1; i <= Header; ++i) header += "header line " + std::to_string(i) + CrLf;
  return header;
}

// An element may carry line ends of its own. "abc\r\n\ndef" makes two listing lines, so the case
// that passes it together with "ghi" expects three record texts from two elements.
std::string ListingOf(const std::vector<std::string>& lines) {
  std::string bytes = HeaderOfOurOwn();
  for (const std::string& line : lines) bytes += line + CrLf;
  return bytes;
}

// The lines of a file that ruxd wrote; every line must end in CR LF.
std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    // The search is for the pair CR LF, so a lone CR or LF inside a record's text stays in its
    // line. A last line without its end is reported as a failure and left out.
    std::size_t end = bytes.find(CrLf, start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "bytes after the last line end";
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + CrLf.size();
  }
  return lines;
}

std::vector<std::string> RecordLinesOf(const std::string& listing) {
  std::vector<std::string> lines = LinesOf(listing);
  // EXPECT rather than ASSERT, since ASSERT needs a function that returns void. Execution
  // therefore goes on after a wrong count, and the next check is needed: with fewer than eleven
  // lines, begin() + Header would lie beyond the end.
  EXPECT_EQ(lines.size(), Header + Records);
  if (lines.size() < Header) return {};
  return std::vector<std::string>(lines.begin() + Header, lines.end());
}

// Expected record lines: the given ones, then empty lines.
std::vector<std::string> ExpectedLines(std::vector<std::string> first,
                                       const std::string& rest = "") {
  // Fills up to 748 lines with `rest`. An empty `rest` suits a source that ended early, for which
  // ruxd writes empty lines; 79 blanks suit a complete file from ruxc, whose unused records hold
  // blanks.
  first.resize(Records, rest);
  return first;
}

// Every record carries its own number, so a shifted or swapped line shows in a comparison. Record
// 1 is "Prompt 1 " and sixty times 'b', 69 characters; record 748 has 71. None holds a CR, LF or
// Ctrl-Z, so a test that wants such a byte puts it into its own copy.
std::vector<std::pair<char, std::string>> NumberedRecords() {
  std::vector<std::pair<char, std::string>> records;
  for (std::size_t k = 1; k <= Records; ++k) {
    records.push_back({'A', "Prompt " + std::to_string(k) + " " +
                                std::string(60, static_cast<char>('a' + k % 26))});
  }
  return records;
}

// Padded because ruxd also writes the blanks at the end of a record: the line for a 69-character
// prompt is 79 characters long.
std::vector<std::string> TextsOf(const std::vector<std::pair<char, std::string>>& records) {
  std::vector<std::string> texts;
  for (const auto& record : records) texts.push_back(Padded(record.second));
  return texts;
}

// The warning of a listing whose text ends before record `first`.
std::string BlankFrom(std::size_t first) {
  return "Warning: the listing ends early: records " + std::to_string(first) + " to 748 are blank";
}

TEST(ConvertersTest, RuxcCompilesListingLinesIntoRecords) {
  TempDir dir;
  const std::vector<std::string> lines = {
      "Short prompt",
      std::string(79, 'x'),
      std::string(79, 'y') + "cut off here",
      "a\tb",
      "   leading and trailing   ",
      "",
      std::string("nul\0and high \xfe\xff", 15),
  };
  WriteFileBytes(dir / "MY.TXT", ListingOf(lines));
  RunResult r = RunIn(Ruxc, dir, {"MY.TXT"});
  EXPECT_EQ(r.exitCode, 0);
  // The cut line is told before the early end. Seven lines fill records 1 to 7, so the blanks
  // begin at 8.
  EXPECT_EQ(r.output, NormalOutput(Ruxc) +
                          "Warning: line 14 is longer than 79 characters: 12 characters cut" +
                          CrLf + BlankFrom(8) + CrLf);
  EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT"),
            CompiledRecords({"Short prompt", std::string(79, 'x'), std::string(79, 'y'), "a\tb",
                             "   leading and trailing   ", "",
                             std::string("nul\0and high \xfe\xff", 15)}));
}

// A listing and what ruxc must make of it. `texts` are given without padding, since
// CompiledRecords pads them and fills up the missing records. The exit code is no part of a case:
// it has to be 0 even for an empty listing.
struct ListingCase {
  const char* name;
  std::string listing;
  std::vector<std::string> texts;  // the record texts; blank after them
  std::string warning{};           // the lines after "Pass 2 ...", if any
};

TEST(ConvertersTest, RuxcFollowsTheLineRules) {
  std::string manyLines = HeaderOfOurOwn();
  for (std::size_t k = 1; k <= Records + 5; ++k) manyLines += "line " + std::to_string(k) + CrLf;
  std::vector<std::string> manyTexts;
  for (std::size_t k = 1; k <= Records; ++k) manyTexts.push_back("line " + std::to_string(k));
  std::string noHeader;
  std::vector<std::string> shiftedTexts;
  for (std::size_t k = 1; k <= Records; ++k) noHeader += "rec " + std::to_string(k) + CrLf;
  // Without a header in the file, "rec 1" to "rec 11" are skipped in its place. The records then
  // hold "rec 12" to "rec 748", which are 737 texts, so the blanks begin at record 738.
  for (std::size_t k = 12; k <= Records; ++k) shiftedTexts.push_back("rec " + std::to_string(k));

  std::vector<std::string> lastBlank = manyTexts;
  // 747 texts leave exactly the last record without a line, the smallest shortfall there is.
  lastBlank.pop_back();
  std::string oneShort = HeaderOfOurOwn();
  for (const std::string& text : lastBlank) oneShort += text + CrLf;

  // These three put a four-character colour code around column 79. `code` has 86 characters and
  // keeps "@X1" in columns 77 to 79, so the warning names the broken code. `ends` has 85 and its
  // code sits whole in columns 76 to 79. `after` has 83 and loses the entire code, which is told
  // as four cut characters only.
  const std::string code = std::string(76, 'c') + "@X1Fbright";  // 76 kept, then "@X1"
  const std::string ends = std::string(75, 'c') + "@X1Fbright";  // the code ends at 79
  const std::string after = std::string(79, 'c') + "@X1F";       // cut just before it
  // A CR ends a line and takes one LF directly behind it along; an LF without a CR before it is
  // text. So "one\r\r\nthree" gives "one", an empty line and "three". The Ctrl-Z literal is split
  // in two because the 'a' of "after" would otherwise be read as another hex digit. In the last
  // case the Ctrl-Z behind 80 characters is not counted: one character is cut.
  const std::vector<ListingCase> cases = {
      {"any eleven header lines are skipped",
       "=\r\n\r\nRUX\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n====\r\nfirst\r\nsecond\r\n",
       {"first", "second"},
       BlankFrom(3)},
      {"CR LF LF starts the next line with a LF",
       ListingOf({"abc\r\n\ndef", "ghi"}),
       {"abc", "\ndef", "ghi"},
       BlankFrom(4)},
      {"bare CR line ends",
       "1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\rfirst\rsecond\r",
       {"first", "second"},
       BlankFrom(3)},
      {"CR CR LF ends two lines",
       ListingOf({"one\r\r\nthree"}),
       {"one", "", "three"},
       BlankFrom(4)},
      {"a Ctrl-Z ends the text",
       ListingOf({"before",
                  "cut\x1a"
                  "after",
                  "never read"}),
       {"before", "cut"},
       BlankFrom(3)},
      {"lines after the last record are not read", manyLines, manyTexts,
       "Warning: 5 lines after line 759 not read"},
      {"a listing without its header loses its first eleven lines", noHeader, shiftedTexts,
       BlankFrom(738)},
      {"a listing one line short leaves the last record blank", oneShort, lastBlank,
       BlankFrom(748)},
      {"an empty listing", "", {}, "Warning: the listing is empty: all 748 records are blank"},
      {"a header alone", HeaderOfOurOwn(), {}, BlankFrom(1)},
      {"long lines are cut at 79, and a colour code cut in two is named",
       ListingOf({code, ends, after, std::string(80, 'x') + "\x1a"}),
       {code.substr(0, 79), ends.substr(0, 79), after.substr(0, 79), std::string(79, 'x')},
       "Warning: line 12 is longer than 79 characters: 7 characters cut, an @X code was cut" +
           CrLf + "Warning: line 13 is longer than 79 characters: 6 characters cut" + CrLf +
           "Warning: line 14 is longer than 79 characters: 4 characters cut" + CrLf +
           "Warning: line 15 is longer than 79 characters: 1 character cut" + CrLf + BlankFrom(5)},
  };
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFileBytes(dir / "IN.TXT", c.listing);
    RunResult r = RunIn(Ruxc, dir, {"IN.TXT"});
    EXPECT_EQ(r.exitCode, 0);
    // `warning` may hold several lines already joined by CR LF, so only the last line end is added
    // here, and a case without a warning must add nothing.
    EXPECT_EQ(r.output, NormalOutput(Ruxc) + (c.warning.empty() ? "" : c.warning + CrLf));
    EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT"), CompiledRecords(c.texts));
  }
}

// The tail is appended to a listing that already has all 759 lines, so no case may change a
// record; what varies is the count in the warning.
struct TailCase {
  const char* name;
  std::string tail;  // what follows the CR LF of line 759
  std::string warning;
};

// What follows the last record line is counted by the same line rules, up
// to a Ctrl-Z, and only told; the records are those of the first 759 lines.
TEST(ConvertersTest, RuxcTellsHowManyLinesWereNotRead) {
  std::vector<std::string> texts;
  for (std::size_t k = 1; k <= Records; ++k) texts.push_back("r" + std::to_string(k));
  const std::string full = ListingOf(texts);
  const std::string one = "Warning: 1 line after line 759 not read";
  const std::string two = "Warning: 2 lines after line 759 not read";
  // A last line counts even without its end: "a\rb" is two lines, and so is "a\r\n\n", the second
  // having the LF as its text. A Ctrl-Z right after a line end starts no line. The 300 characters
  // bring no warning about a cut, because that line goes into no record.
  const std::vector<TailCase> cases = {
      {"nothing after", "", ""},
      {"a Ctrl-Z as a DOS editor appends it", "\x1a", ""},
      {"text after a Ctrl-Z is not text", "\x1amore\r\nlines\r\n", ""},
      {"one line without its end", "x", one},
      {"an empty line", "\r\n", one},
      {"a lone LF is a line's text", "\n", one},
      {"two empty lines", "\r\n\r\n", two},
      {"bare CR line ends", "a\rb", two},
      {"CR LF LF", "a\r\n\n", two},
      {"lines before a Ctrl-Z", "a\r\nb\x1a\r\nc\r\n", two},
      {"a line longer than a record", std::string(300, 'w') + "\r\n", one},
  };
  for (const TailCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFileBytes(dir / "IN.TXT", full + c.tail);
    RunResult r = RunIn(Ruxc, dir, {"IN.TXT"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, NormalOutput(Ruxc) + (c.warning.empty() ? "" : c.warning + CrLf));
    EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT"), CompiledRecords(texts));
  }
}

struct ExtraBytesCase {
  std::size_t extra;  // bytes after the 748th record
  std::string warning;
};

TEST(ConvertersTest, RuxdTellsHowManyBytesWereNotRead) {
  const auto records = NumberedRecords();
  // One byte checks the singular. 160 bytes would make two more records and 59840 a whole second
  // file, and still they are told as bytes.
  const std::vector<ExtraBytesCase> cases = {
      {0, ""},
      {1, "Warning: 1 byte after record 748 not read"},
      {160, "Warning: 160 bytes after record 748 not read"},
      {RecordFileBytes, "Warning: 59840 bytes after record 748 not read"},
  };
  for (const ExtraBytesCase& c : cases) {
    SCOPED_TRACE(c.extra);
    TempDir dir;
    // The bytes after hold a CR and a Ctrl-Z: nothing stops the count.
    std::string extra(c.extra, 'e');
    // Index 2 needs at least three extra bytes, so the guard keeps both writes inside the string
    // and leaves the one-byte case plain.
    if (c.extra > 2) extra[1] = '\r', extra[2] = '\x1a';
    WriteFileBytes(dir / "BIG.DAT", RecordFile(records) + extra);
    RunResult r = RunIn(Ruxd, dir, {"BIG.DAT"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, NormalOutput(Ruxd) + (c.warning.empty() ? "" : c.warning + CrLf));
    EXPECT_EQ(RecordLinesOf(ReadFileBytes(dir / "PCBTEXT.TXT")), TextsOf(records));
  }
  // After the cut warnings, in the order of the file.
  auto cut = records;
  // Index 4 is record 5, and a CR behind four letters stands at column 5.
  cut[4].second = "five\r";
  TempDir dir;
  WriteFileBytes(dir / "BIG.DAT", RecordFile(cut) + "tail");
  RunResult r = RunIn(Ruxd, dir, {"BIG.DAT"});
  EXPECT_EQ(r.output, NormalOutput(Ruxd) +
                          "Warning: record 5 cut at column 5 by a CR (byte 13)\r\n"
                          "Warning: 4 bytes after record 748 not read\r\n");
}

struct StreamCase {
  const char* name;
  const Program* program;
  std::string feed;  // the shell command whose output is the source
  std::string warning;
};

// A pipe or a device may never end: after the last record, or the 759th
// line, it is not read on to count the rest; one that ends there gets no
// warning.
TEST(ConvertersTest, StreamsAreNotReadOnPastTheLastRecord) {
  const std::string rest = " not read (not a regular file)";
  // /dev/zero gives neither a CR nor a Ctrl-Z, so every record is full and the source never ends.
  // `yes` adds an LF to the CR that printf makes, which gives endless CR LF lines. RECORDS ends
  // exactly with its 748th record, so there is no rest to tell of.
  const std::vector<StreamCase> cases = {
      {"ruxd on /dev/zero", &Ruxd, "exec \"$0\" /dev/zero",
       "Warning: the rest after record 748" + rest},
      {"ruxc on an endless pipe", &Ruxc, "yes \"$(printf 'y\\r')\" | \"$0\" /dev/stdin",
       "Warning: the rest after line 759" + rest},
      {"ruxd on a pipe that ends after the last record", &Ruxd, "cat RECORDS | \"$0\" /dev/stdin",
       ""},
      {"ruxc on a pipe with a Ctrl-Z after the last line", &Ruxc, "cat LISTING | \"$0\" /dev/stdin",
       ""},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFileBytes(dir / "RECORDS", RecordFile(NumberedRecords()));
    std::vector<std::string> lines(Records, "line");
    // Behind the Ctrl-Z stands a second whole listing. It must bring no warning: the text ends at
    // the Ctrl-Z although the pipe still holds bytes.
    WriteFileBytes(dir / "LISTING", ListingOf(lines) + "\x1a" + ListingOf(lines));
    ProgramRun run;
    run.binary = "/bin/sh";
    // The shell takes the argument after the command as `$0`, so the feed can name the converter
    // without its path being pasted into the command and quoted there.
    run.arguments = {"-c", c.feed, c.program->binary};
    run.directory = dir.path();
    const RunResult r = RunProgram(run);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.output, NormalOutput(*c.program) + (c.warning.empty() ? "" : c.warning + CrLf));
  }
}

TEST(ConvertersTest, RuxdWritesHeaderAndOneLinePerRecord) {
  TempDir dir;
  auto records = NumberedRecords();
  // A CR and a Ctrl-Z as attribute bytes must cut nothing, since they lie outside the text. The
  // length of 11 keeps the NUL and what follows it. The LF is the third character, hence column 3
  // in the warning.
  records[0] = {'\r', std::string("lf\nnul\0tab\t", 11)};
  records[1] = {'\x1a', std::string(79, '\xb0')};
  WriteFileBytes(dir / "BOARD.DAT", RecordFile(records));
  RunResult r = RunIn(Ruxd, dir, {"BOARD.DAT"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, NormalOutput(Ruxd) +
                          "Warning: record 1 holds an LF at column 3; an editor may split its "
                          "line (--utf8 keeps it as a glyph)" +
                          CrLf);
  const std::string listing = ReadFileBytes(dir / "PCBTEXT.TXT");
  EXPECT_EQ(RecordLinesOf(listing), TextsOf(records));

  std::vector<std::string> lines = LinesOf(listing);
  ASSERT_GE(lines.size(), Header);
  // The header is a rule of 79 equals signs, six banner lines, an empty line, the credits, an
  // empty line and the rule again. ruxd refuses a source that begins with such a rule and a line
  // end, so the length of the first line matters beyond its looks.
  EXPECT_EQ(lines[0], std::string(Width, '='));
  // The banner is checked by its shape and not its wording: each line has some text, is shorter
  // than the rule and holds printable ASCII alone.
  for (std::size_t i = 1; i <= 6; ++i) {
    SCOPED_TRACE("banner line " + std::to_string(i + 1));
    EXPECT_FALSE(lines[i].empty());
    EXPECT_LT(lines[i].size(), Width);
    for (char c : lines[i]) EXPECT_TRUE(c >= 32 && c < 127) << int(c);
  }
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], CreditsLine);
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(lines[10], std::string(Width, '='));
}

TEST(ConvertersTest, RoundTripKeepsEveryTextByte) {
  // The fixed seed makes the generator give the same sequence in each run, so that a failure can
  // be repeated.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string original;
  std::string expected;
  for (std::size_t k = 0; k < Records; ++k) {
    original += static_cast<char>(byte(random));
    expected += '0';
    for (std::size_t i = 0; i < Width; ++i) {
      // CR and Ctrl-Z are drawn again because they would cut the record; an LF may stay. With no
      // CR in a text, the pair CR LF arises only at line ends, which LinesOf depends on. The
      // attribute before the loop may be any byte, since the way back puts '0' in its place.
      int b = byte(random);
      while (b == 13 || b == 26) b = byte(random);
      original += static_cast<char>(b);
      expected += static_cast<char>(b);
    }
  }
  ASSERT_EQ(original.size(), RecordFileBytes);
  TempDir dir;
  WriteFileBytes(dir / "ORIGINAL", original);
  RunResult d = RunIn(Ruxd, dir, {"ORIGINAL"});
  ASSERT_EQ(d.exitCode, 0) << d.output;
  EXPECT_EQ(LinesOf(ReadFileBytes(dir / "PCBTEXT.TXT")).size(), Header + Records);
  RunResult c = RunIn(Ruxc, dir, {"PCBTEXT.TXT"});
  ASSERT_EQ(c.exitCode, 0) << c.output;
  // Only bytes are compared after this round trip. The printed output is left alone, because an LF
  // among the random bytes makes ruxd warn.
  EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT"), expected);
}

TEST(ConvertersTest, EmptySourcesGiveFullFiles) {
  TempDir dir;
  WriteFileBytes(dir / "EMPTY", "");
  RunResult c = RunIn(Ruxc, dir, {"EMPTY"});
  EXPECT_EQ(c.exitCode, 0);
  EXPECT_EQ(c.output,
            NormalOutput(Ruxc) + "Warning: the listing is empty: all 748 records are blank" + CrLf);
  const std::string records = ReadFileBytes(dir / "PCBTEXT");
  EXPECT_EQ(records, CompiledRecords({}));
  EXPECT_EQ(records.size(), RecordFileBytes);

  // Both runs share the directory without meeting an old destination: ruxc has written PCBTEXT,
  // and ruxd writes PCBTEXT.TXT. Unlike ruxc, ruxd prints no warning for an empty source, and its
  // lines are empty rather than 79 blanks.
  RunResult d = RunIn(Ruxd, dir, {"EMPTY"});
  EXPECT_EQ(d.exitCode, 0);
  EXPECT_EQ(d.output, NormalOutput(Ruxd));
  EXPECT_EQ(RecordLinesOf(ReadFileBytes(dir / "PCBTEXT.TXT")), ExpectedLines({}));
}

TEST(ConvertersTest, RuxdKeepsRecordsInStepAfterACut) {
  TempDir dir;
  auto records = NumberedRecords();
  std::vector<std::string> expected = TextsOf(records);
  // Record and column count from 1, as in the warnings. The source and its expected line are
  // changed together: record 12 cut at column 40 keeps 39 characters, record 30 cut at column 1
  // leaves an empty line, and record 31 cut at column 79 loses just its last column.
  auto cutAt = [&](std::size_t record, std::size_t column, char byte) {
    // Padding comes first so that column 79 exists; the numbered texts are only 69 to 71
    // characters long.
    std::string text = Padded(records[record - 1].second);
    text[column - 1] = byte;
    records[record - 1].second = text;
    expected[record - 1] = text.substr(0, column - 1);
  };
  cutAt(12, 40, '\r');
  cutAt(30, 1, '\x1a');
  cutAt(31, 79, '\r');
  // A second cut byte in a record changes nothing more.
  records[11].second[60] = '\x1a';
  WriteFileBytes(dir / "CUT.DAT", RecordFile(records));
  RunResult r = RunIn(Ruxd, dir, {"CUT.DAT"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, NormalOutput(Ruxd) +
                          "Warning: record 12 cut at column 40 by a CR (byte 13)\r\n"
                          "Warning: record 30 cut at column 1 by a Ctrl-Z (byte 26)\r\n"
                          "Warning: record 31 cut at column 79 by a CR (byte 13)\r\n");
  EXPECT_EQ(RecordLinesOf(ReadFileBytes(dir / "PCBTEXT.TXT")), expected);
}

TEST(ConvertersTest, RuxdShortSourceStillGivesEveryLine) {
  TempDir dir;
  auto records = NumberedRecords();
  records.resize(100);
  // The 101st record breaks off after 30 of its 79 characters. Its line holds those 30 without
  // added blanks, and 647 empty lines make up the rest. The short file brings no warning.
  std::string bytes = RecordFile(records) + "A" + std::string(30, 't');
  WriteFileBytes(dir / "SHORT.DAT", bytes);
  RunResult r = RunIn(Ruxd, dir, {"SHORT.DAT"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, NormalOutput(Ruxd));
  std::vector<std::string> expected = TextsOf(records);
  expected.push_back(std::string(30, 't'));
  EXPECT_EQ(RecordLinesOf(ReadFileBytes(dir / "PCBTEXT.TXT")), ExpectedLines(expected));
}

struct QuietCase {
  const char* what;
  const Program* program;
  std::vector<std::string> arguments;
  // Called for the loud and for the quiet directory, so it has to plant the same files in both;
  // null when a case needs none.
  std::function<void(const TempDir&)> setUp;
  int exitCode;
  // False for runs that stop before "Pass 1 ... " is printed; a loud run then shows the opening
  // and `rest` alone.
  bool passes;       // the run reaches the pass lines
  std::string rest;  // what a quiet run writes: all but the opening and pass lines
};

// --quiet, wherever it stands, leaves out the opening and the pass lines and
// nothing else: the same warnings, errors, files and exit code.
TEST(ConvertersTest, QuietLeavesOutOnlyTheOpeningAndThePassLines) {
  auto cutRecords = NumberedRecords();
  // Index 1 is record 2, and the CR behind three letters stands at column 4, as the expected
  // warning says.
  cutRecords[1].second = "cut\r" + cutRecords[1].second;
  // All 748 lines are there, so the clean run has nothing to warn of, and the "x" that another
  // case appends is exactly one line too many.
  std::vector<std::string> texts(Records, "r");
  const std::vector<QuietCase> cases = {
      {"a clean run",
       &Ruxc,
       {"IN.TXT"},
       [&texts](const TempDir& dir) { WriteFileBytes(dir / "IN.TXT", ListingOf(texts)); },
       0,
       true,
       ""},
      {"a warning after the pass lines",
       &Ruxc,
       {"IN.TXT"},
       [&texts](const TempDir& dir) { WriteFileBytes(dir / "IN.TXT", ListingOf(texts) + "x"); },
       0,
       true,
       "Warning: 1 line after line 759 not read" + CrLf},
      {"cut records",
       &Ruxd,
       {"IN.DAT"},
       [&cutRecords](const TempDir& dir) {
         WriteFileBytes(dir / "IN.DAT", RecordFile(cutRecords));
       },
       0,
       true,
       "Warning: record 2 cut at column 4 by a CR (byte 13)" + CrLf},
      {"not found",
       &Ruxd,
       {"MISSING"},
       nullptr,
       2,
       false,
       "Error: MISSING not found on disk, aborting..." + CrLf},
      {"a run-time error",
       &Ruxc,
       {"IN.TXT"},
       [](const TempDir& dir) {
         WriteFileBytes(dir / "IN.TXT", ListingOf({"a"}));
         WriteFileBytes(dir / "PCBTEXT", "old");
         chmod((dir / "PCBTEXT").c_str(), 0444);
       },
       5,
       false,
       "Runtime error 005 at 0002:0000." + CrLf},
      {"no name: the usage", &Ruxd, {}, nullptr, 0, false, "USAGE: RUXD SRCNAME[.EXT]" + CrLf},
  };
  for (const QuietCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir loudDir, quietDir;
    if (c.setUp) {
      c.setUp(loudDir);
      c.setUp(quietDir);
    }
    std::vector<std::string> quietArguments = c.arguments;
    // The cases with arguments have just one, the source name, so position 1 puts the option
    // behind it. With no arguments the option stands alone, and the usage must still be printed.
    quietArguments.insert(quietArguments.begin() + (quietArguments.empty() ? 0 : 1), "--quiet");
    RunResult loud = RunIn(*c.program, loudDir, c.arguments);
    RunResult quiet = RunIn(*c.program, quietDir, quietArguments);
    const std::string passes = c.passes ? "Pass 1 ... " + CrLf + CrLf + "Pass 2 ..." + CrLf : "";
    EXPECT_EQ(loud.output, Opening(*c.program) + passes + c.rest);
    EXPECT_EQ(quiet.output, c.rest);
    EXPECT_EQ(quiet.exitCode, c.exitCode);
    EXPECT_EQ(loud.exitCode, c.exitCode);
    std::string loudErrors = loud.errors;
    const std::string loudPath = ShownPath(loudDir.path());
    // The runs work in different directories, so the loud path is replaced by the quiet one before
    // the error texts are compared. The search starts from the front each time; it needs a quiet
    // path that does not contain the loud one, or it would never end.
    for (std::size_t at; (at = loudErrors.find(loudPath)) != std::string::npos;)
      loudErrors.replace(at, loudPath.size(), ShownPath(quietDir.path()));
    EXPECT_EQ(quiet.errors, loudErrors);
    // The names have to be compared as well as the bytes: the loop below walks the loud directory
    // alone and would miss a file that only the quiet run had left.
    EXPECT_EQ(quietDir.Entries(), loudDir.Entries());
    for (const std::string& name : loudDir.Entries())
      EXPECT_EQ(ReadFileBytes(quietDir / name), ReadFileBytes(loudDir / name)) << name;
  }
}

TEST(ConvertersTest, UsageWithoutArgument) {
  // No argument, two blank ones and a single blank one all count as no name given. That is not an
  // error: the usage comes with exit code 0.
  const std::vector<std::vector<std::string>> tails = {{}, {"  ", "\t"}, {" \t "}};
  for (const Program* p : {&Ruxc, &Ruxd}) {
    for (const auto& tail : tails) {
      SCOPED_TRACE(std::string(p->binary) + " with " + std::to_string(tail.size()) + " blanks");
      TempDir dir;
      RunResult r = RunIn(*p, dir, tail);
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(r.output, Opening(*p) + std::string(p->usage) + CrLf);
      EXPECT_TRUE(dir.Entries().empty());
    }
  }
}

TEST(ConvertersTest, NotFoundShowsArgumentAsTyped) {
  for (const Program* p : {&Ruxc, &Ruxd}) {
    // A file that does not exist, a name that belongs to a directory, and a path through a
    // directory that does not exist. The message repeats each as typed, backslash included, and
    // "second.txt" does not appear in it.
    for (std::string argument : {"missing.txt", "subdir", "nodir\\file.txt"}) {
      SCOPED_TRACE(std::string(p->binary) + " " + argument);
      TempDir dir;
      std::filesystem::create_directory(dir / "subdir");
      RunResult r = RunIn(*p, dir, {argument, "second.txt"});
      EXPECT_EQ(r.exitCode, 2);
      EXPECT_EQ(r.output,
                Opening(*p) + "Error: " + argument + " not found on disk, aborting..." + CrLf);
      EXPECT_EQ(dir.Entries(), std::vector<std::string>{"subdir"});
    }
  }
}

// "C:" stands for the host root, so a host directory reads as a DOS path.
std::string DosPathOf(const std::string& hostPath) {
  // "/tmp/a" becomes "C:\tmp\a". Only the slashes are changed, so the path has to be absolute for
  // the drive to stand for the root.
  std::string dos = "C:" + hostPath;
  for (char& c : dos)
    if (c == '/') c = '\\';
  return dos;
}

TEST(ConvertersTest, SourceFoundAlongPathIsOpenedWhereFound) {
  TempDir dir;
  std::filesystem::create_directory(dir / "WORK");
  std::filesystem::create_directory(dir / "BIN");
  std::filesystem::create_directory(dir / "TEXTS");
  WriteFileBytes(dir / "TEXTS/LIST.TXT", ListingOf({"found along the path"}));
  // BIN comes first and is empty, so the search has to go on to TEXTS. The entries are separated
  // by ';' as in DOS, and the argument "list.txt" differs in case from the file LIST.TXT.
  const std::string path = "PATH=" + DosPathOf(dir / "BIN") + ";" + DosPathOf(dir / "TEXTS");
  ProgramRun run{Ruxc.binary, {"list.txt"}, dir / "WORK", {path}, std::nullopt, false, 0, nullptr,
                 {}};
  RunResult r = RunProgram(run);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, NormalOutput(Ruxc) + BlankFrom(2) + CrLf);
  // The destination belongs in the current directory, WORK, and not beside the source that was
  // found in TEXTS.
  EXPECT_EQ(ReadFileBytes(dir / "WORK/PCBTEXT"), CompiledRecords({"found along the path"}));

  // Now the way back: ruxd runs in TEXTS and finds PCBTEXT in WORK through PATH. ruxc has filled
  // all 748 records with blanks, so the lines after the first hold 79 blanks instead of being
  // empty.
  run.binary = Ruxd.binary;
  run.arguments = {"pcbtext"};
  run.environment = {"PATH=" + DosPathOf(dir / "WORK")};
  run.directory = dir / "TEXTS";
  RunResult d = RunProgram(run);
  EXPECT_EQ(d.exitCode, 0);
  EXPECT_EQ(d.output, NormalOutput(Ruxd));
  EXPECT_EQ(RecordLinesOf(ReadFileBytes(dir / "TEXTS/PCBTEXT.TXT")),
            ExpectedLines({Padded("found along the path")}, std::string(Width, ' ')));
}

struct SameFileCase {
  const Program* program;
  const char* fileOnDisk;
  const char* argument;
};

TEST(ConvertersTest, SourceThatIsTheDestinationIsRefused) {
  // The argument names the destination exactly, in other letter case, or through a link. Comparing
  // the names as typed would catch only the first kind.
  const std::vector<SameFileCase> cases = {
      {&Ruxc, "PCBTEXT", "PCBTEXT"},         {&Ruxc, "PCBTEXT", "pcbtext"},
      {&Ruxc, "pcbtext", "PCBTEXT"},         {&Ruxc, "PCBTEXT", "LINK"},
      {&Ruxd, "PCBTEXT.TXT", "PCBTEXT.TXT"}, {&Ruxd, "PCBTEXT.TXT", "Pcbtext.Txt"},
      {&Ruxd, "pcbtext.txt", "PCBTEXT.TXT"}, {&Ruxd, "PCBTEXT.TXT", "LINK"},
  };
  for (const SameFileCase& c : cases) {
    SCOPED_TRACE(std::string(c.program->binary) + " " + c.argument + " on " + c.fileOnDisk);
    TempDir dir;
    const std::string content = ListingOf({"keep me"});
    WriteFileBytes(dir / c.fileOnDisk, content);
    // The target is a relative name, so the link resolves within the scratch directory. It is made
    // in every case, used or not, and is therefore part of `before`.
    std::filesystem::create_symlink(c.fileOnDisk, dir / "LINK");
    const auto before = dir.Entries();
    RunResult r = RunIn(*c.program, dir, {c.argument});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, Opening(*c.program) + "Error: " + c.argument +
                            " is the destination itself, aborting..." + CrLf);
    EXPECT_EQ(ReadFileBytes(dir / c.fileOnDisk), content);
    EXPECT_EQ(dir.Entries(), before);
  }
}

// A listing as ruxd writes it, and the same with a byte order mark or LF
// line ends as editors save it.
std::string RuxdListing(const TempDir& dir) {
  WriteFileBytes(dir / "MAKE.DAT", RecordFile(NumberedRecords()));
  RunResult r = RunIn(Ruxd, dir, {"MAKE.DAT"});
  EXPECT_EQ(r.exitCode, 0);
  std::string listing = ReadFileBytes(dir / "PCBTEXT.TXT");
  // Both files are removed, since a caller may go on using the directory:
  // SameFileRefusalComesBeforeTheKind plants its own PCBTEXT.TXT in it afterwards.
  std::filesystem::remove(dir / "MAKE.DAT");
  std::filesystem::remove(dir / "PCBTEXT.TXT");
  return listing;
}

// The text without one of the bytes of its CR LF line ends.
std::string Without(const std::string& text, char drop) {
  std::string kept;
  for (char c : text)
    if (c != drop) kept += c;
  return kept;
}
// Dropping every CR, or every LF below, changes line ends alone as long as the texts hold neither
// byte. That is so for the listings made from NumberedRecords.
std::string WithLfLineEnds(const std::string& text) { return Without(text, '\r'); }
std::string WithCrLineEnds(const std::string& text) { return Without(text, '\n'); }

struct KindCase {
  const char* name;
  const Program* program;
  const char* argument;
  std::string source;
  bool refused;
};

// Given the other converter's file, a converter would replace the user's
// destination with garbage; it refuses before the destination is touched.
TEST(ConvertersTest, SourceOfTheWrongKindIsRefused) {
  TempDir scratch;
  const std::string listing = RuxdListing(scratch);
  const std::string rule = std::string(Width, '=');
  const std::string bom = "\xef\xbb\xbf";
  const std::string records = RecordFile(NumberedRecords());
  // For ruxc, a regular file of whole 80-byte records with no CR or LF in its first 80 bytes is a
  // record file: 80 bytes are refused, while 79 and 81 compile. A byte order mark overrides this,
  // so 3 + 157 = 160 bytes compile. For ruxd, a listing begins, after an optional mark, with
  // exactly 79 equals signs and a line end; 78 of them, or an 'x' behind the 79, are taken as
  // record text.
  const std::vector<KindCase> cases = {
      {"a record file given to ruxc", &Ruxc, "OLD.DAT", records, true},
      {"one record's worth without a line end", &Ruxc, "OLD.DAT", std::string(80, 'x'), true},
      {"79 bytes without a line end compile", &Ruxc, "OLD.DAT", std::string(79, 'x'), false},
      {"an LF in the first 80 bytes compiles", &Ruxc, "OLD.DAT",
       std::string(79, 'x') + "\n" + std::string(100, 'y'), false},
      {"a CR in the first 80 bytes compiles", &Ruxc, "OLD.DAT", "\r" + std::string(200, 'y'),
       false},
      {"a record and a byte more compile", &Ruxc, "OLD.DAT", std::string(81, 'x'), false},
      {"a byte order mark before whole records compiles", &Ruxc, "OLD.DAT",
       bom + std::string(157, 'x'), false},
      // The first CR or LF comes after byte 80 in both: the size and the mark
      // tell them from a record file.
      {"a listing with a long first line compiles", &Ruxc, "OLD.TXT",
       std::string(Width + 41, '=') + listing.substr(Width), false},
      {"a UTF-8 listing with CR line ends compiles", &Ruxc, "OLD.TXT",
       bom + WithCrLineEnds(listing), false},
      {"a listing given to ruxd", &Ruxd, "ORIG.TXT", listing, true},
      {"a listing with a byte order mark", &Ruxd, "ORIG.TXT", bom + listing, true},
      {"a listing with LF line ends", &Ruxd, "ORIG.TXT", WithLfLineEnds(listing), true},
      {"a listing with CR line ends", &Ruxd, "ORIG.TXT", WithCrLineEnds(listing), true},
      {"a UTF-8 listing with CR line ends", &Ruxd, "ORIG.TXT", bom + WithCrLineEnds(listing), true},
      {"the rule alone is a listing", &Ruxd, "ORIG.TXT", rule + "\n", true},
      {"a rule one short is a record", &Ruxd, "ORIG.TXT", rule.substr(1) + "\r\n", false},
      {"a rule with no line end is a record", &Ruxd, "ORIG.TXT", rule + "x\r\n", false},
      {"a record file of '=' is a record file", &Ruxd, "ORIG.TXT", std::string(200, '='), false},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string edited = "the user's edited file";
    WriteFileBytes(dir / c.program->destination, edited);
    WriteFileBytes(dir / c.argument, c.source);
    RunResult r = RunIn(*c.program, dir, {c.argument});
    if (!c.refused) {
      EXPECT_EQ(r.exitCode, 0);
      // rfind with position 0 tests whether the output starts with these lines. Warnings may
      // follow them, and they differ from case to case.
      EXPECT_EQ(r.output.rfind(NormalOutput(*c.program), 0), 0u) << r.output;
      EXPECT_NE(ReadFileBytes(dir / c.program->destination), edited);
      continue;
    }
    const std::string kind =
        c.program == &Ruxc ? "a record file, not a listing" : "a listing, not a record file";
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, Opening(*c.program) + "Error: " + c.argument + " is " + kind +
                            ", aborting..." + CrLf);
    const std::string command = c.program == &Ruxc ? "ruxc: " : "ruxd: ";
    // The host path in the parentheses changes with the scratch directory, so the message is
    // checked by its start, its end and its single line feed.
    EXPECT_EQ(r.errors.rfind(command + c.argument + " (", 0), 0u) << r.errors;
    EXPECT_TRUE(r.errors.ends_with("): " + kind + "\n")) << r.errors;
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    EXPECT_EQ(ReadFileBytes(dir / c.program->destination), edited);
    EXPECT_EQ(ReadFileBytes(dir / c.argument), c.source);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{c.argument, c.program->destination}))
        << "no temporary left";
  }
}

// A pipe has no size to tell: its first record alone makes it a record file.
TEST(ConvertersTest, SourceThatIsNotARegularFileIsJudgedByItsFirstRecord) {
  struct {
    const char* name;
    std::string source;
    bool refused;
  } cases[] = {
      {"a record and a byte more", std::string(81, 'x'), true},
      {"an LF in the first record", std::string(79, 'x') + "\n" + std::string(81, 'y'), false},
      {"a listing", ListingOf({"piped"}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFileBytes(dir / "SOURCE", c.source);
    ProgramRun run;
    run.binary = "/bin/sh";
    // `cat` makes standard input a pipe; a redirection from SOURCE would leave it a regular file.
    // The same 81 bytes that compile from a file on disk are refused here, since no size can speak
    // against a record file.
    run.arguments = {"-c", "cat SOURCE | exec \"$0\" /dev/stdin", RUXC_BINARY};
    run.directory = dir.path();
    RunResult r = RunProgram(run);
    if (c.refused) {
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.output, Opening(Ruxc) +
                              "Error: /dev/stdin is a record file, not a listing, "
                              "aborting..." +
                              CrLf);
      EXPECT_EQ(dir.Entries(), std::vector<std::string>{"SOURCE"});
    } else {
      EXPECT_EQ(r.exitCode, 0) << r.errors;
      EXPECT_EQ(r.output.rfind(NormalOutput(Ruxc), 0), 0u) << r.output;
      // However short the listing, the result has all 748 records.
      EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT").size(), RecordFileBytes);
    }
  }
}

TEST(ConvertersTest, SameFileRefusalComesBeforeTheKind) {
  TempDir dir;
  const std::string listing = RuxdListing(dir);
  // This source would be refused on two grounds: it is ruxd's own destination, and it is a
  // listing. The expected message settles which check comes first.
  WriteFileBytes(dir / "PCBTEXT.TXT", listing);
  RunResult r = RunIn(Ruxd, dir, {"PCBTEXT.TXT"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output,
            Opening(Ruxd) + "Error: PCBTEXT.TXT is the destination itself, aborting..." + CrLf);
  EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT.TXT"), listing);
}

struct NameCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string errors;  // on standard error, after the program's name
  // When set: the only argument is the source's absolute path, this long.
  std::size_t absoluteLength = 0;
};

// Each argument is one name, blanks and all, trimmed at its ends only; a
// file named by the first word must not be taken instead. A name typed for
// a converter goes into no record, so it may be longer than 79 characters.
TEST(ConvertersTest, ArgumentIsOneNameAsTheShellPassedIt) {
  // The first argument that is not blank is the source, and the next name is reported as ignored.
  // In the case with four arguments "--" does not count as a name: "my" is shown and "x y" is the
  // one more. An ignored name with control characters appears in the $'...' form, so that it
  // cannot act on the terminal.
  const std::vector<NameCase> cases = {
      {"quoted name with a blank", {"my board/SOURCE"}, ""},
      {"with a backslash", {"my board\\SOURCE"}, ""},
      {"blanks and controls around it are trimmed", {" \tmy board/SOURCE\r\n"}, ""},
      {"empty and blank arguments are passed over; the second name is named",
       {"", "  ", "my board/SOURCE", "my"},
       "my ignored: only the first name, my board/SOURCE, is converted\n"},
      {"an ignored name that would set the clipboard",
       {"my board/SOURCE", "x\x1b]52;c;YQ==\ay"},
       "$'x\\e]52;c;YQ==\\ay' ignored: only the first name, my board/SOURCE, is converted\n"},
      {"all the names after the first are counted",
       {"my board/SOURCE", "my", "--", "x y"},
       "my ignored (and 1 more): only the first name, my board/SOURCE, is converted\n"},
      {"an absolute path of 84 characters", {}, "", 84},
  };
  for (const Program* p : {&Ruxc, &Ruxd}) {
    for (const NameCase& c : cases) {
      SCOPED_TRACE(std::string(p->binary) + ": " + c.name);
      TempDir dir;
      std::string source = "my board/SOURCE";
      if (c.absoluteLength > 0) {
        // "@/my board/" and "/SOURCE" around a directory that makes up the rest.
        const std::size_t fixed = dir.path().size() + 10 + 7;
        // With a scratch path of 20 characters `fixed` is 37, and the directory name gets 47
        // letters, 84 in all. The check has to come before the subtraction, which is unsigned: a
        // longer scratch path would wrap round to a huge count.
        ASSERT_LT(fixed, c.absoluteLength);
        source = "my board/" + std::string(c.absoluteLength - fixed, 'd') + "/SOURCE";
      }
      // Everything before the last slash is the parent directory, which is made together with any
      // directories missing above it.
      std::filesystem::create_directories((dir / source).substr(0, (dir / source).rfind('/')));
      const bool listing = p == &Ruxc;
      WriteFileBytes(dir / source,
                     listing ? ListingOf({"the right one"}) : RecordFile({{'A', "the right one"}}));
      // A decoy: a program that split its argument at the blank would open "my" and convert
      // "wrong" without an error.
      WriteFileBytes(dir / "my", listing ? ListingOf({"wrong"}) : RecordFile({{'A', "wrong"}}));
      std::vector<std::string> arguments = c.arguments;
      if (c.absoluteLength > 0) {
        arguments = {dir / source};
        ASSERT_EQ(arguments.front().size(), c.absoluteLength);
      }
      RunResult r = RunIn(*p, dir, arguments);
      EXPECT_EQ(r.exitCode, 0) << r.output;
      // One line leaves 747 records blank, which ruxc reports. ruxd has nothing to say about a
      // record file that is too short.
      EXPECT_EQ(r.output, NormalOutput(*p) + (listing ? BlankFrom(2) + CrLf : ""));
      EXPECT_EQ(r.errors,
                c.errors.empty() ? "" : std::string(p == &Ruxc ? "ruxc: " : "ruxd: ") + c.errors);
      if (listing) {
        EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT"), CompiledRecords({"the right one"}));
      } else {
        EXPECT_EQ(RecordLinesOf(ReadFileBytes(dir / "PCBTEXT.TXT")).front(),
                  Padded("the right one"));
      }
    }
  }
}

// A pipe into "head -1": the reader leaves after its first bytes while the
// warnings still come. The write fails; the old listing stays, and so does
// its backup, made before the end's lines.
TEST(ConvertersTest, StandardOutputClosedEarlyKeepsTheOldListing) {
  auto records = NumberedRecords();
  // The CR lands at column 4 of every record, so 748 warnings are due and output keeps coming long
  // after the reader has left.
  for (auto& record : records) record.second = "cut\r" + record.second;
  TempDir dir;
  WriteFileBytes(dir / "CUTS.DAT", RecordFile(records));
  WriteFileBytes(dir / "PCBTEXT.TXT", "the good old listing");
  ProgramRun run;
  run.binary = Ruxd.binary;
  run.arguments = {"CUTS.DAT"};
  run.directory = dir.path();
  // Standard output is closed once two bytes have been read, the CR LF that begins the opening.
  // That pair is all the run can show in `output`. The empty second member means that nothing is
  // called at that moment.
  run.closeOutput = {{2, {}}};
  RunResult r = RunProgram(run);
  EXPECT_EQ(r.signal, 0) << "killed by SIGPIPE";
  EXPECT_EQ(r.exitCode, 162);
  EXPECT_EQ(r.output, CrLf);
  EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT.TXT"), "the good old listing");
  EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT.BAK"), "the good old listing");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"CUTS.DAT", "PCBTEXT.BAK", "PCBTEXT.TXT"}));
}

// The last of the output goes out before the new file is put in place: the
// source, a FIFO, is only written once the reader of standard output is gone,
// so the one write after the opening lines is the flush before the rename.
TEST(ConvertersTest, OutputThatFailsAtTheEndKeepsTheOldFile) {
  for (const Program* p : {&Ruxc, &Ruxd}) {
    SCOPED_TRACE(p->binary);
    TempDir dir;
    WriteFileBytes(dir / p->destination, "the good old file");
    ASSERT_EQ(mkfifo((dir / "LATE").c_str(), 0644), 0);
    // `source` is captured by reference in the callback below, so it has to be declared before the
    // run and outlive it.
    const std::string source = p == &Ruxc ? ListingOf({"new"}) : RecordFile(NumberedRecords());
    ProgramRun run;
    run.binary = p->binary;
    run.arguments = {"LATE"};
    run.directory = dir.path();
    // The opening lines fill the 128-byte buffer once before the source opens.
    run.closeOutput = {{128, [&] {
                          // Opening a FIFO for writing waits until someone opens it for reading.
                          // By the time the program gets its source, the reader of its output has
                          // gone, so the next write must fail. This fixes the order of events
                          // without any delay.
                          const int feed = open((dir / "LATE").c_str(), O_WRONLY);
                          ASSERT_GE(feed, 0);
                          EXPECT_EQ(write(feed, source.data(), source.size()),
                                    static_cast<ssize_t>(source.size()));
                          close(feed);
                        }}};
    RunResult r = RunProgram(run);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 162);
    EXPECT_EQ(r.output, Opening(*p).substr(0, 128));
    EXPECT_EQ(ReadFileBytes(dir / p->destination), "the good old file");
    // The old file differs from the new listing, so ruxd has already made its backup when the
    // flush fails. ruxc keeps no backup. Neither leaves a temporary.
    if (p == &Ruxd) {
      EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT.BAK"), "the good old file");
      EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"LATE", "PCBTEXT.BAK", p->destination}));
    } else {
      EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"LATE", p->destination}));
    }
  }
}

TEST(ConvertersTest, ReadOnlyDestinationIsLeftAlone) {
  for (const Program* p : {&Ruxc, &Ruxd}) {
    SCOPED_TRACE(p->binary);
    TempDir dir;
    // The same listing serves both programs: its first line is no rule of equals signs, so ruxd
    // accepts it as records and gets as far as the destination.
    WriteFileBytes(dir / "SOURCE", ListingOf({"new"}));
    WriteFileBytes(dir / p->destination, "old content");
    ASSERT_EQ(chmod((dir / p->destination).c_str(), 0444), 0);
    RunResult r = RunIn(*p, dir, {"SOURCE"});
    EXPECT_EQ(r.exitCode, 5);
    // The error follows the opening directly, so the destination is tested before "Pass 1 ... " is
    // printed and before ruxd makes a backup.
    EXPECT_EQ(r.output, Opening(*p) + "Runtime error 005 at 0002:0000." + CrLf);
    EXPECT_EQ(ReadFileBytes(dir / p->destination), "old content");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{p->destination, "SOURCE"}));
  }
}

// ruxd run twice over the same directory: what the first run wrote, changed
// or not, and what stands as the backup decide what the second keeps.
TEST(ConvertersTest, RuxdKeepsAnOldListingThatDiffers) {
  const std::string records = RecordFile(NumberedRecords());
  std::string fresh;  // the listing ruxd writes of `records`
  {
    // A run in a directory of its own gives the exact bytes that ruxd writes for these records,
    // header included; the cases start from them and are compared with them.
    TempDir dir;
    WriteFileBytes(dir / "BOARD.DAT", records);
    ASSERT_EQ(RunIn(Ruxd, dir, {"BOARD.DAT"}).exitCode, 0);
    fresh = ReadFileBytes(dir / "PCBTEXT.TXT");
  }
  std::string edited = fresh;
  // Both texts have nine characters, so the edited listing is as long as the fresh one and differs
  // in its bytes alone. The blank after the 5 keeps "Prompt 50" and the like from matching.
  edited.replace(edited.find("Prompt 5 "), 9, "Edited 5 ");
  std::string header = fresh;
  // A single changed byte in the header must count as much as an edited record.
  header[0] = '#';
  std::string colourTemplate = HeaderOfOurOwn();
  for (std::size_t k = 1; k <= Records; ++k)
    colourTemplate += "@X0" + std::to_string(k % 10) + CrLf;
  const auto kept = [](const std::string& listing, const std::string& backup) {
    return "Warning: the old " + listing + " differs from the new listing and is kept as " +
           backup + CrLf;
  };

  struct Case {
    const char* what;
    std::string listingName;                                  // the old listing's name on disk
    std::string old;                                          // its bytes
    std::vector<std::pair<std::string, std::string>> before;  // other files beforehand
    std::string warning;
    std::vector<std::pair<std::string, std::string>> after;  // the backup, if any
  };
  // Any difference from the new listing moves the old one to the backup, and an older backup is
  // then lost. An unchanged listing is the exception: it needs no backup, so the older one must
  // survive.
  const std::vector<Case> cases = {
      {"an edited record line",
       "PCBTEXT.TXT",
       edited,
       {},
       kept("PCBTEXT.TXT", "PCBTEXT.BAK"),
       {{"PCBTEXT.BAK", edited}}},
      {"an edited header",
       "PCBTEXT.TXT",
       header,
       {},
       kept("PCBTEXT.TXT", "PCBTEXT.BAK"),
       {{"PCBTEXT.BAK", header}}},
      {"a colour template in lower case",
       "pcbtext.txt",
       colourTemplate,
       {},
       kept("pcbtext.txt", "PCBTEXT.BAK"),
       {{"PCBTEXT.BAK", colourTemplate}}},
      {"an older backup is replaced, in the case it has",
       "PCBTEXT.TXT",
       edited,
       {{"pcbtext.bak", "older"}},
       kept("PCBTEXT.TXT", "pcbtext.bak"),
       {{"pcbtext.bak", edited}}},
      {"the listing as ruxd wrote it",
       "PCBTEXT.TXT",
       fresh,
       {{"PCBTEXT.BAK", "older"}},
       "",
       {{"PCBTEXT.BAK", "older"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFileBytes(dir / "BOARD.DAT", records);
    WriteFileBytes(dir / c.listingName, c.old);
    for (const auto& [name, bytes] : c.before) WriteFileBytes(dir / name, bytes);
    const RunResult r = RunIn(Ruxd, dir, {"BOARD.DAT"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.output, NormalOutput(Ruxd) + c.warning);
    // The new listing takes the name that stood on disk, letter case included, so "pcbtext.txt"
    // gets no second file beside it.
    EXPECT_EQ(ReadFileBytes(dir / c.listingName), fresh);
    std::vector<std::string> entries = {"BOARD.DAT", c.listingName};
    for (const auto& [name, bytes] : c.after) {
      EXPECT_EQ(ReadFileBytes(dir / name), bytes) << name;
      entries.push_back(name);
    }
    // The names were collected in the order of the case, so they are sorted to match Entries().
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(dir.Entries(), entries);
  }
}

// A backup that cannot be made stops the run before the listing is
// replaced: the old listing and whatever stands as the backup stay.
TEST(ConvertersTest, BackupThatCannotBeMadeKeepsTheOldListing) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> plant;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"a read-only backup",
       [](const TempDir& dir) {
         WriteFileBytes(dir / "PCBTEXT.BAK", "older");
         // A failed ASSERT leaves only this lambda; the test that called `plant` goes on.
         ASSERT_EQ(chmod((dir / "PCBTEXT.BAK").c_str(), 0444), 0);
       },
       "read-only (no write permission)"},
      {"a directory in its place",
       [](const TempDir& dir) { std::filesystem::create_directory(dir / "PCBTEXT.BAK"); },
       "a directory is in the way"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFileBytes(dir / "BOARD.DAT", RecordFile(NumberedRecords()));
    WriteFileBytes(dir / "PCBTEXT.TXT", "my edited listing");
    c.plant(dir);
    const RunResult r = RunIn(Ruxd, dir, {"BOARD.DAT"});
    EXPECT_EQ(r.exitCode, 5);
    // The error stands on the line of "Pass 1 ... ": making the backup belongs to that pass, while
    // a read-only destination stops the run before it.
    EXPECT_EQ(r.output, Opening(Ruxd) + "Pass 1 ... Runtime error 005 at 0002:0000." + CrLf);
    EXPECT_EQ(r.errors,
              "ruxd: PCBTEXT.BAK (" + ShownPath(dir / "PCBTEXT.BAK") + "): " + c.reason + "\n");
    EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT.TXT"), "my edited listing");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"BOARD.DAT", "PCBTEXT.BAK", "PCBTEXT.TXT"}));
  }
}

// An old listing its user may not read (write-only, say) cannot be compared
// or copied: it is taken as changed and moved whole to the backup, mode and
// bytes as they were. Root reads anything, so root runs it as nobody.
TEST(ConvertersTest, AnOldListingThatMayNotBeReadIsMovedWholeToTheBackup) {
  // chown takes this number and setpriv the name nobody; both have to mean the same user, or the
  // program would run as someone who does not own the planted files.
  constexpr uid_t Nobody = 65534;
  const bool root = geteuid() == 0;
  // The tool is needed by root alone. For any other user the mode 0200 set below is enough to
  // forbid reading.
  if (root && access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to drop root";
  const std::string records = RecordFile(NumberedRecords());
  std::string fresh;
  {
    TempDir dir;
    WriteFileBytes(dir / "BOARD.DAT", records);
    ASSERT_EQ(RunIn(Ruxd, dir, {"BOARD.DAT"}).exitCode, 0);
    fresh = ReadFileBytes(dir / "PCBTEXT.TXT");
  }
  TempDir dir;
  WriteFileBytes(dir / "BOARD.DAT", records);
  WriteFileBytes(dir / "PCBTEXT.TXT", "an old listing, write-only");
  ASSERT_EQ(chmod((dir / "PCBTEXT.TXT").c_str(), 0200), 0);
  ProgramRun run;
  run.binary = Ruxd.binary;
  run.arguments = {"BOARD.DAT"};
  run.directory = dir.path();
  if (root) {
    // The directory is handed over too, because the run has to create and rename files in it.
    for (const std::string& path : {dir.path(), dir / "BOARD.DAT", dir / "PCBTEXT.TXT"})
      ASSERT_EQ(chown(path.c_str(), Nobody, Nobody), 0);
    run.arguments = {"--reuid=nobody", "--regid=nogroup", "--clear-groups", Ruxd.binary,
                     "BOARD.DAT"};
    run.binary = "/usr/bin/setpriv";
  }
  const RunResult r = RunProgram(run);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.output, NormalOutput(Ruxd) +
                          "Warning: the old PCBTEXT.TXT differs from the new listing and is kept "
                          "as PCBTEXT.BAK" +
                          CrLf);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"BOARD.DAT", "PCBTEXT.BAK", "PCBTEXT.TXT"}));
  struct stat backup {};
  ASSERT_EQ(stat((dir / "PCBTEXT.BAK").c_str(), &backup), 0);
  // The mode has come along with the file. Its bytes can be checked only after the chmod below,
  // since 0200 keeps the test from reading them unless it runs as root.
  EXPECT_EQ(backup.st_mode & 07777, 0200u);
  ASSERT_EQ(chmod((dir / "PCBTEXT.BAK").c_str(), 0600), 0);
  ASSERT_EQ(chmod((dir / "PCBTEXT.TXT").c_str(), 0600), 0);
  EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT.BAK"), "an old listing, write-only");
  EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT.TXT"), fresh);
}

TEST(ConvertersTest, DestinationInAMissingDirectoryIsPathNotFound) {
  for (const Program* p : {&Ruxc, &Ruxd}) {
    SCOPED_TRACE(p->binary);
    TempDir dir;
    WriteFileBytes(dir / "SOURCE", ListingOf({"new"}));
    // The program starts in a directory that has just been removed. Its source is given as a full
    // DOS path and is still found; the destination is relative to the current directory, so the
    // run ends with code 3.
    std::filesystem::create_directory(dir / "GONE");
    // The shell removes its own current directory before it becomes the program.
    ProgramRun run{
        "/bin/sh",
        {"-c", "rmdir \"$PWD\" && exec \"$0\" \"$1\"", p->binary, DosPathOf(dir / "SOURCE")},
        dir / "GONE",
        {},
        std::nullopt,
        false,
        0,
        nullptr,
        {}};
    RunResult r = RunProgram(run);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.output, Opening(*p) + "Runtime error 003 at 0002:0000." + CrLf);
    // The current directory is gone, so its path cannot be shown.
    EXPECT_EQ(r.errors, std::string(p == &Ruxc ? "ruxc" : "ruxd") + ": " + p->destination + " (" +
                            p->destination + "): no such directory\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"SOURCE"});
  }
}

TEST(ConvertersTest, DiskFullKeepsTheOldFile) {
  constexpr rlim_t Limit = 4096;  // 32 blocks of 128 bytes
  for (const Program* p : {&Ruxc, &Ruxd}) {
    SCOPED_TRACE(p->binary);
    TempDir dir;
    // ruxc makes 59840 bytes from any listing, so one line is enough to pass the limit. ruxd
    // writes empty lines for missing records, and 748 bare line ends are only 1496 bytes, so it
    // gets a full record file, whose listing has about 60000 bytes.
    WriteFileBytes(dir / "SOURCE", p == &Ruxc ? ListingOf({"new"}) : RecordFile(NumberedRecords()));
    WriteFileBytes(dir / p->destination, "the good old file");
    ProgramRun run{p->binary, {"SOURCE"}, dir.path(), {}, Limit, false, 0, nullptr, {}};
    RunResult r = RunProgram(run);
    EXPECT_EQ(r.exitCode, 101);
    EXPECT_EQ(r.output, Opening(*p) + "Pass 1 ... Runtime error 101 at 0004:0020." + CrLf);
    EXPECT_EQ(ReadFileBytes(dir / p->destination), "the good old file");
    // There is no temporary, and no PCBTEXT.BAK for ruxd either: the write fails before the old
    // file is copied.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{p->destination, "SOURCE"}));
  }
}

TEST(ConvertersTest, FailedConsoleWriteStopsWithTheReport) {
  for (const Program* p : {&Ruxc, &Ruxd}) {
    SCOPED_TRACE(p->binary);
    TempDir dir;
    WriteFileBytes(dir / "SOURCE", ListingOf({"new"}));
    // On Linux a write to /dev/full fails with "No space left on device". The shell makes it the
    // standard output and then becomes the converter, so the exit code is the converter's own.
    ProgramRun run{"/bin/sh",
                   {"-c", "exec \"$0\" SOURCE > /dev/full", p->binary},
                   dir.path(),
                   {},
                   std::nullopt,
                   false,
                   0,
                   nullptr,
                   {}};
    RunResult r = RunProgram(run);
    EXPECT_EQ(r.exitCode, 101);
    // No file name to give: the line names the stream.
    EXPECT_EQ(r.errors, std::string(p == &Ruxc ? "ruxc" : "ruxd") +
                            ": standard output: No space left on device\n");
    // The run stops without having made a destination, not even an empty one.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"SOURCE"});
  }
}

// A source that never ends: held open for writing, the FIFO keeps the
// program waiting for more once it has read the bytes fed to it.
class SlowSource {
 public:
  // Built before the program starts, so `bytes` must fit into the FIFO's own buffer: nobody reads
  // yet, and a larger write would block for ever. The tests feed at most 800 bytes.
  SlowSource(const TempDir& dir, const std::string& name, const std::string& bytes) {
    EXPECT_EQ(mkfifo((dir / name).c_str(), 0644), 0);
    // With O_RDWR the open does not wait for a reader, as O_WRONLY would. The same descriptor
    // keeps a writing end open, so the program never sees an end of file.
    feed_ = open((dir / name).c_str(), O_RDWR);
    EXPECT_GE(feed_, 0);
    EXPECT_EQ(write(feed_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Closing would let the reader come to an end of file, so the object has to live until the run
  // is over.
  ~SlowSource() { close(feed_); }

 private:
  int feed_ = -1;
};

// Holds once a file that is not among `before` has bytes in it: the new
// destination has begun to fill.
std::function<bool()> TemporaryWritten(const TempDir& dir, std::vector<std::string> before) {
  // `dir` is held by reference and must outlive the returned function; `before` is moved into it.
  return [&dir, before = std::move(before)] {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      // The FIFO is no regular file, and a temporary that is still empty does not count yet. The
      // signal therefore falls when part of the output is already on disk.
      if (std::find(before.begin(), before.end(), name) == before.end() &&
          entry.is_regular_file() && entry.file_size() > 0) {
        return true;
      }
    }
    return false;
  };
}

// The string is static because InterruptCase keeps a reference to it. Ten of 748 lines leave ruxc
// waiting for more, yet they already make 800 bytes of records, so the temporary can begin to
// fill.
const std::string& ListingStart() {
  static const std::string bytes = ListingOf({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
  return bytes;
}
const std::string& RecordsStart() {
  // Ten records of 80 bytes: enough for ruxd to write its header and some lines, and far from the
  // last record.
  static const std::string bytes = RecordFile(NumberedRecords()).substr(0, std::size_t{10} * 80);
  return bytes;
}

// A run ends in one of two ways: it exits by itself, with `killedWith` 0, or a signal ends it,
// with `exitCode` -1. SIGINT alone takes the first way here, with code 255.
struct InterruptCase {
  const Program* program;
  int signal;
  int exitCode;    // when it exits
  int killedWith;  // when the signal ends it
  const std::string& fedBytes;
};

TEST(ConvertersTest, InterruptRemovesTheTemporary) {
  const std::vector<InterruptCase> cases = {
      {&Ruxc, SIGINT, 255, 0, ListingStart()},
      {&Ruxd, SIGINT, 255, 0, RecordsStart()},
      {&Ruxc, SIGTERM, -1, SIGTERM, ListingStart()},
      {&Ruxd, SIGHUP, -1, SIGHUP, RecordsStart()},
      // Every other signal that ends a program by default, a sent fault too.
      {&Ruxc, SIGQUIT, -1, SIGQUIT, ListingStart()},
      {&Ruxd, SIGUSR1, -1, SIGUSR1, RecordsStart()},
      {&Ruxc, SIGALRM, -1, SIGALRM, ListingStart()},
      {&Ruxd, SIGRTMIN + 1, -1, SIGRTMIN + 1, RecordsStart()},
      {&Ruxc, SIGSEGV, -1, SIGSEGV, ListingStart()},
      {&Ruxd, SIGABRT, -1, SIGABRT, RecordsStart()},
  };
  for (const InterruptCase& c : cases) {
    SCOPED_TRACE(std::string(c.program->binary) + " signal " + std::to_string(c.signal));
    TempDir dir;
    WriteFileBytes(dir / c.program->destination, "the good old file");
    SlowSource source(dir, "SLOW", c.fedBytes);
    // Taken once the old file and the FIFO are in place, so any other name that appears is the
    // program's own. The same list at the end shows that the temporary has gone.
    const std::vector<std::string> before = dir.Entries();
    // A sanitized build's runtime claims SIGSEGV and reports even a sent one
    // as a fault once our handler raises it again; the signal is ours here.
    std::vector<std::string> environment;
    if (c.signal == SIGSEGV) environment.push_back("ASAN_OPTIONS=handle_segv=0");
    // The signal is sent when TemporaryWritten holds. Sent any earlier, it could find no
    // temporary, and the test would pass without having checked the removal.
    ProgramRun run{c.program->binary,
                   {"SLOW"},
                   dir.path(),
                   environment,
                   std::nullopt,
                   false,
                   c.signal,
                   TemporaryWritten(dir, before),
                   {}};
    RunResult r = RunProgram(run);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.signal, c.killedWith);
    // No message: at most what the buffer had passed on before the signal.
    EXPECT_EQ(r.output, NormalOutput(*c.program).substr(0, r.output.size()));
    EXPECT_EQ(ReadFileBytes(dir / c.program->destination), "the good old file");
    EXPECT_EQ(dir.Entries(), before);
  }
}

// On a terminal "Pass 1 ... " shows while the records are still being read.
TEST(ConvertersTest, TerminalSeesPassOneDuringTheWork) {
  for (const Program* p : {&Ruxc, &Ruxd}) {
    SCOPED_TRACE(p->binary);
    TempDir dir;
    SlowSource source(dir, "SLOW", p == &Ruxc ? ListingStart() : RecordsStart());
    // The `true` asks for a terminal as standard output; the other run descriptions in this test
    // file that spell this member out have `false` there.
    ProgramRun run{p->binary,
                   {"SLOW"},
                   dir.path(),
                   {},
                   std::nullopt,
                   true,
                   SIGINT,
                   TemporaryWritten(dir, dir.Entries()),
                   {}};
    RunResult r = RunProgram(run);
    EXPECT_EQ(r.exitCode, 255);
    // "Pass 1 ... " has no line end, so writing out complete lines would not be enough to show it;
    // the program has to send it before it waits for records. The exact match also shows that the
    // interrupt prints nothing.
    EXPECT_EQ(r.output, Opening(*p) + "Pass 1 ... ");
  }
}

TEST(ConvertersTest, EditingExampleComesBack) {
  TempDir dir;
  const std::string sample = ReadFileBytes(std::string(EXAMPLES_DIR) + "/editing/PCBTEXT.TXT");
  WriteFileBytes(dir / "EDITED.TXT", sample);
  // Small letters for a file stored as EDITED.TXT: the source is found whatever its case.
  RunResult c = RunIn(Ruxc, dir, {"edited.txt"});
  ASSERT_EQ(c.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT").size(), RecordFileBytes);
  // The record file shipped beside the listing is exactly what ruxc makes of it.
  EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT"),
            ReadFileBytes(std::string(EXAMPLES_DIR) + "/editing/PCBTEXT"));
  RunResult d = RunIn(Ruxd, dir, {"PCBTEXT"});
  ASSERT_EQ(d.exitCode, 0);
  EXPECT_EQ(d.output, NormalOutput(Ruxd));
  // The header lines are left out of the comparison, since a listing edited by hand may have
  // others there than ruxd writes.
  EXPECT_EQ(RecordLinesOf(ReadFileBytes(dir / "PCBTEXT.TXT")), RecordLinesOf(sample));
}

// Every stop and refusal: standard output exactly as before, and one line
// on standard error that names the file, its host path and the reason.
struct ExplainedStop {
  const char* what;
  const Program* program;
  std::vector<std::string> arguments;
  // Runs once the work directory and its SOURCE exist, and may be null.
  std::function<void(const TempDir&)> setUp;
  int exitCode;
  std::string lastOutputLine;  // after the opening lines
  std::string errorLine;       // "@" stands for the scratch directory
  std::vector<std::string> environment = {};
  std::string workIn = {};  // a directory in the scratch one to run in
};

// Names that would set the clipboard, forge a line or clear the screen.
const std::string Osc52 = "x\x1b]52;c;YQ==\ay";
const std::string ForgedLine = "nofile\nruxd: wrote PCBTEXT.TXT fine";
// (Bytes below 33 at either end of an argument are blanks that the command line trims.)
const std::string TitleAndClear = "p\x1b[2J\x1b]0;owned\aq";

TEST(ConvertersTest, EveryStopExplainsItselfOnStandardError) {
  // One character over a text, in a directory so that the host can hold it.
  const std::string tooLongDirectory(251, 'L');
  // 251 letters, a slash and "LIST" make 256 characters, one more than the 255 of the message.
  // Neither part alone goes beyond 255, so the directory and the file can be created.
  const std::string tooLong = tooLongDirectory + "/LIST";
  // The byte 9b is a control character by itself, and in UTF-8 the pair c2 9b stands for it. With
  // LANG=C.UTF-8 the pair is one character and gives one '?'; without it the lone byte does.
  // Letters beyond ASCII pass unchanged in that locale. The literals are split before "2J" because
  // the 2 would be read as one more hex digit.
  const std::vector<ExplainedStop> cases = {
      {"read-only destination",
       &Ruxc,
       {"SOURCE"},
       [](const TempDir& dir) {
         WriteFileBytes(dir / "PCBTEXT", "old");
         chmod((dir / "PCBTEXT").c_str(), 0444);
       },
       5,
       "Runtime error 005 at 0002:0000.",
       "ruxc: PCBTEXT (@/PCBTEXT): read-only (no write permission)\n"},
      {"directory in the way",
       &Ruxd,
       {"SOURCE"},
       [](const TempDir& dir) { std::filesystem::create_directory(dir / "Pcbtext.txt"); },
       5,
       "Runtime error 005 at 0002:0000.",
       "ruxd: PCBTEXT.TXT (@/Pcbtext.txt): a directory is in the way\n"},
      {"drive not mapped",
       &Ruxc,
       {"C:\\BOARD\\PCBTEXT.TXT"},
       nullptr,
       2,
       "Error: C:\\BOARD\\PCBTEXT.TXT not found on disk, aborting...",
       "ruxc: C:\\BOARD\\PCBTEXT.TXT (/BOARD/PCBTEXT.TXT): not found (not on PATH either); "
       "RUX_DRIVE_C is not set\n"},
      {"not found",
       &Ruxd,
       {"missing.txt"},
       nullptr,
       2,
       "Error: missing.txt not found on disk, aborting...",
       "ruxd: missing.txt (@/missing.txt): not found (not on PATH either)\n"},
      {"a source name that does not fit",
       &Ruxc,
       {tooLong},
       [tooLong, tooLongDirectory](const TempDir& dir) {
         std::filesystem::create_directory(dir / tooLongDirectory);
         WriteFileBytes(dir / tooLong, ListingOf({"x"}));
       },
       2,
       "Error: " + tooLong + " not found on disk, aborting...",
       "ruxc: " + tooLong + " (@/" + tooLong +
           "): name longer than 255 characters (not on PATH either)\n"},
      {"a directory as the source",
       &Ruxd,
       {"board"},
       [](const TempDir& dir) { std::filesystem::create_directory(dir / "BOARD"); },
       2,
       "Error: board not found on disk, aborting...",
       "ruxd: board (@/BOARD): is a directory\n"},
      {"the destination itself",
       &Ruxd,
       {"pcbtext.txt"},
       [](const TempDir& dir) { WriteFileBytes(dir / "PCBTEXT.TXT", ListingOf({"x"})); },
       1,
       "Error: pcbtext.txt is the destination itself, aborting...",
       "ruxd: pcbtext.txt (@/PCBTEXT.TXT): is the destination PCBTEXT.TXT itself; nothing "
       "converted\n"},
      {"a clipboard set in a name",
       &Ruxd,
       {Osc52},
       nullptr,
       2,
       "Error: x?]52;c;YQ==?y not found on disk, aborting...",
       "ruxd: $'x\\e]52;c;YQ==\\ay' ($'@/x\\e]52;c;YQ==\\ay'): not found (not on PATH either)\n",
       {"LANG=C.UTF-8"}},
      {"a second line in a name",
       &Ruxd,
       {ForgedLine},
       nullptr,
       2,
       "Error: nofile?ruxd: wrote PCBTEXT.TXT fine not found on disk, aborting...",
       "ruxd: $'nofile\\nruxd: wrote PCBTEXT.TXT fine' ($'@/nofile\\nruxd: wrote PCBTEXT.TXT "
       "fine'): not found (not on PATH either)\n"},
      {"a title set in the name of a file of the wrong kind",
       &Ruxc,
       {TitleAndClear},
       [](const TempDir& dir) {
         WriteFileBytes(dir / TitleAndClear, RecordFile(NumberedRecords()));
       },
       1,
       "Error: p?[2J?]0;owned?q is a record file, not a listing, aborting...",
       "ruxc: $'p\\e[2J\\e]0;owned\\aq' ($'@/p\\e[2J\\e]0;owned\\aq'): a record file, not a "
       "listing\n"},
      {"a C1 character in a link to the destination",
       &Ruxd,
       {"t\xc2\x9b"
        "2J"},
       [](const TempDir& dir) {
         WriteFileBytes(dir / "PCBTEXT.TXT", ListingOf({"x"}));
         std::filesystem::create_symlink("PCBTEXT.TXT", dir /
                                                            "t\xc2\x9b"
                                                            "2J");
       },
       1,
       "Error: t?2J is the destination itself, aborting...",
       "ruxd: $'t\\302\\2332J' ($'@/t\\302\\2332J'): is the destination PCBTEXT.TXT itself; "
       "nothing converted\n",
       {"LANG=C.UTF-8"}},
      {"an 8-bit C1 byte outside a UTF-8 locale",
       &Ruxd,
       {"c\x9b"
        "2J"},
       nullptr,
       2,
       "Error: c?2J not found on disk, aborting...",
       "ruxd: $'c\\2332J' ($'@/c\\2332J'): not found (not on PATH either)\n"},
      {"UTF-8 letters in a UTF-8 locale, as they are",
       &Ruxd,
       {"\xc4\x81.txt"},
       nullptr,
       2,
       "Error: \xc4\x81.txt not found on disk, aborting...",
       "ruxd: \xc4\x81.txt (@/\xc4\x81.txt): not found (not on PATH either)\n",
       {"LANG=C.UTF-8"}},
      {"a current directory that sets the title",
       &Ruxc,
       {"SOURCE"},
       [](const TempDir& dir) {
         // This directory is the case's `workIn`; the loop below creates it before it calls setUp,
         // so the file can be written straight into it.
         WriteFileBytes(dir / "d\x1b]0;t\a/PCBTEXT", "old");
         chmod((dir / "d\x1b]0;t\a/PCBTEXT").c_str(), 0444);
       },
       5,
       "Runtime error 005 at 0002:0000.",
       "ruxc: PCBTEXT ($'@/d\\e]0;t\\a/PCBTEXT'): read-only (no write permission)\n",
       {},
       "d\x1b]0;t\a"},
  };
  for (const ExplainedStop& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string work = c.workIn.empty() ? dir.path() : dir / c.workIn;
    std::filesystem::create_directories(work);
    WriteFileBytes(work + "/SOURCE", ListingOf({"new"}));
    if (c.setUp) c.setUp(dir);
    // Read after setUp, so that whatever a stopped run left behind, a temporary or a new
    // destination, shows in the comparison at the end.
    const auto before = TempDirEntriesOf(work);
    ProgramRun run;
    run.binary = c.program->binary;
    run.arguments = c.arguments;
    run.directory = work;
    run.environment = c.environment;
    RunResult r = RunProgram(run);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.output, Opening(*c.program) + c.lastOutputLine + CrLf);
    std::string expected = c.errorLine;
    // Each '@' is replaced, with the search starting at the front again. Neither the names in a
    // case nor the scratch path may hold an '@' of their own: the first would be replaced too, and
    // the second would keep the loop going for ever.
    for (std::size_t at; (at = expected.find('@')) != std::string::npos;) {
      expected.replace(at, 1, dir.path());
    }
    EXPECT_EQ(r.errors, expected);
    EXPECT_EQ(RawControlBytes(r.output + r.errors), "");
    EXPECT_EQ(TempDirEntriesOf(work), before);
  }
}

// A directory that may be searched but not read (mode 0300), as an
// unprivileged user: a name that differs in case from its file there cannot
// be looked up, and that stops the run; it is never taken for a missing
// file, neither by the source search (a same-named file along PATH must not
// be used) nor for the destination (no second file beside the real one).
// One that may be read but not written (mode 0500) refuses the destination's
// temporary: the reason names the directory, not the file.
TEST(ConvertersTest, AnUnreadableOrUnwritableDirectoryStopsTheRunBeforeAnythingIsWritten) {
  constexpr uid_t Nobody = 65534;
  const bool root = geteuid() == 0;
  if (root && access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to drop root";
  struct Case {
    const Program* program;
    // 0300 allows writing and searching but no listing of the names; 0500 allows listing and
    // searching but no new files.
    mode_t mode;  // of the directory
    const char* argument;
    const char* fileInWork;  // the same file in another case
    std::string output;
    std::string errorLine;
  };
  // In the first case the source itself cannot be looked up, and the error differs from the others
  // in its address. In the second SOURCE is opened by its exact name, and the lookup of the
  // destination fails. With 0500 both lookups succeed, so the last message can show the file as
  // Pcbtext.txt, the way it stands on disk.
  const std::vector<Case> cases = {
      {&Ruxc, 0300, "pcbtext.txt", "PcbText.Txt", "Runtime error 005 at 0001:0000.",
       "ruxc: pcbtext.txt (@/WORK/pcbtext.txt): @/WORK: Permission denied\n"},
      {&Ruxd, 0300, "SOURCE", "Pcbtext.txt", "Runtime error 005 at 0002:0000.",
       "ruxd: PCBTEXT.TXT (@/WORK/PCBTEXT.TXT): @/WORK: Permission denied\n"},
      {&Ruxc, 0500, "pcbtext.txt", "PcbText.Txt", "Runtime error 005 at 0002:0000.",
       "ruxc: PCBTEXT (@/WORK/PCBTEXT): @/WORK: Permission denied\n"},
      {&Ruxd, 0500, "SOURCE", "Pcbtext.txt", "Runtime error 005 at 0002:0000.",
       "ruxd: PCBTEXT.TXT (@/WORK/Pcbtext.txt): @/WORK: Permission denied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program->binary) + " in a directory of mode " +
                 std::to_string(c.mode));
    TempDir dir;
    const std::string work = dir / "WORK";
    std::filesystem::create_directory(work);
    std::filesystem::create_directory(dir / "BIN");
    // A decoy that the search along PATH would reach if the failed lookup in WORK were taken for a
    // missing file.
    WriteFileBytes(dir / "BIN/PCBTEXT.TXT", ListingOf({"the wrong one, along PATH"}));
    WriteFileBytes(work + "/" + c.fileInWork, ListingOf({"the real one"}));
    WriteFileBytes(work + "/SOURCE", RecordFile(NumberedRecords()));
    if (root) {
      for (const std::string& path :
           {dir.path(), work, work + "/" + c.fileInWork, work + "/SOURCE"})
        ASSERT_EQ(chown(path.c_str(), Nobody, Nobody), 0);
    }
    // The mode is set last, because the files above could not be planted in a directory of mode
    // 0500 by an ordinary user.
    ASSERT_EQ(chmod(work.c_str(), c.mode), 0);
    ProgramRun run;
    run.binary = c.program->binary;
    run.arguments = {c.argument};
    run.directory = work;
    run.environment = {"PATH=" + DosPathOf(dir / "BIN")};
    if (root) {
      run.arguments = {"--reuid=nobody", "--regid=nogroup", "--clear-groups", c.program->binary,
                       c.argument};
      run.binary = "/usr/bin/setpriv";
    }
    RunResult r = RunProgram(run);
    // Access is given back before the checks, since listing WORK and reading the file in it would
    // fail for an ordinary user under either mode.
    ASSERT_EQ(chmod(work.c_str(), 0700), 0);
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_EQ(r.output, Opening(*c.program) + c.output + CrLf);
    std::string expected = c.errorLine;
    // A loop, because the expected line names the scratch directory twice: in the path of the file
    // and again in the reason.
    for (std::size_t at; (at = expected.find('@')) != std::string::npos;) {
      expected.replace(at, 1, dir.path());
    }
    EXPECT_EQ(r.errors, expected);
    // The two planted names and nothing else: no temporary, no backup, and no second destination
    // that differs from the first in case alone.
    EXPECT_EQ(TempDirEntriesOf(work), (std::vector<std::string>{c.fileInWork, "SOURCE"}));
    EXPECT_EQ(ReadFileBytes(work + "/" + c.fileInWork), ListingOf({"the real one"}));
  }
}

}  // namespace
}  // namespace rux::test
