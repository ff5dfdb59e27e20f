// Whole-program tests of ruxview: the real binary in a pseudo-terminal under
// libvterm, checked cell by cell and colour by colour, and its page and ANSI
// file read back byte for byte.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/program_runner.h"
#include "tests/pty_terminal.h"

namespace rux::test {
namespace {

namespace fs = std::filesystem;

// A file holds records 1 to 748 whatever its length. Records that a short file lacks still come
// out as empty rows, so tests that view a whole record file or listing count on 748 rows.
constexpr std::size_t Records = 748;
// The text bytes of a record. With its attribute byte in front a record takes 80 bytes, so record
// k starts at byte (k - 1) * 80.
constexpr std::size_t Width = 79;
const std::string CrLf = "\r\n";
// The parentheses matter: braces would choose the list of characters, and the rule would be two
// characters long instead of 79 equals signs.
const std::string Rule(Width, '=');

// A listing: the 11 header lines, then one line per record.
std::string Listing(const std::vector<std::string>& records) {
  std::string listing = Rule + CrLf;
  for (int line = 2; line <= 10; ++line) listing += "header line" + CrLf;
  listing += Rule + CrLf;
  for (const std::string& record : records) listing += record + CrLf;
  return listing;
}

// A record file: each text padded to 79 bytes behind its attribute byte.
std::string RecordFile(const std::vector<std::string>& records) {
  std::string file;
  // The text is a copy because it is resized. The resize cuts as well as pads, so a text above 79
  // bytes loses its end and cannot push the records after it out of place.
  for (std::string text : records) {
    text.resize(Width, ' ');
    // The attribute byte is the digit zero as a character, not a zero byte.
    file += "0" + text;
  }
  return file;
}

// A run of cells of one attribute as a caller sees it: UTF-8 glyphs.
struct Cells {
  // One element per screen cell, so a glyph can be compared with the cell at its column without
  // decoding UTF-8.
  std::u32string glyphs;
  // Bits 0 to 3 are the foreground, bit 3 being bright, bits 4 to 6 the background and bit 7
  // blink. 0x9E is blink, background 1 and foreground 14.
  std::uint8_t attribute;
};

// Fixture for the whole suite. A test writes its files into dir_, then starts ruxview there,
// either through RunProgram, which gives back output, errors and exit code, or in a PtyTerminal,
// whose cells and raw log can be read after the exit. GoogleTest builds a new fixture for each
// test, so files never pass from one test to the next, though loops within a test do share the
// directory.
class RuxviewTest : public ::testing::Test {
 protected:
  RunResult Run(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
    return RunProgram(ViewRun(std::move(arguments), std::move(environment)));
  }

  // Builds the run without starting it, so a test can still set a field such as outputOnTerminal
  // or fileSizeLimit before it calls RunProgram.
  ProgramRun ViewRun(std::vector<std::string> arguments, std::vector<std::string> environment) {
    ProgramRun run;
    run.binary = RUXVIEW_BINARY;
    run.arguments = std::move(arguments);
    run.directory = dir_.path();
    run.environment = std::move(environment);
    return run;
  }

  // A run that reads the file `name` as "-", on standard input: the file
  // itself, or through a pipe from cat.
  enum class Input { File, Pipe };
  // InputRun's command, started at once. The caller leaves "-" out of the arguments, as InputRun
  // adds it at the end.
  RunResult RunOnInput(const std::vector<std::string>& arguments, const std::string& name,
                       Input input, std::vector<std::string> environment = {}) {
    return RunProgram(InputRun(arguments, name, input, std::move(environment)));
  }

  // The shell does the redirection, so ruxview itself sees a real file or a real pipe as standard
  // input. Like ViewRun, this only builds the run.
  ProgramRun InputRun(const std::vector<std::string>& arguments, const std::string& name,
                      Input input, std::vector<std::string> environment) {
    // Single quotes keep backslashes and spaces from the shell, on the condition that no argument
    // or name holds a single quote itself. The arguments --range and 2 on a file SOURCE give: exec
    // 'ruxview' '--range' '2' - < 'SOURCE', with the full path of the binary in place of ruxview.
    std::string command = std::string("'") + RUXVIEW_BINARY + "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    command += " -";
    // With exec ruxview takes the shell's place, so the exit status is its own. In the pipe it
    // comes last, and a shell reports the status of the last command, so a failure of ruxview is
    // seen there too.
    command = input == Input::File ? "exec " + command + " < '" + name + "'"
                                   : "cat '" + name + "' | " + command;
    ProgramRun run;
    run.binary = "/bin/sh";
    run.arguments = {"-c", command};
    run.directory = dir_.path();
    run.environment = std::move(environment);
    return run;
  }

  std::unique_ptr<PtyTerminal> Show(const std::vector<std::string>& arguments,
                                    std::vector<std::pair<std::string, std::string>> env = {},
                                    int columns = 80) {
    // The screen has 25 rows. Tests keep the shown range small so that the first row is still row
    // 1 when the cells are read.
    auto terminal = std::make_unique<PtyTerminal>(
        PtyTerminal::Options{RUXVIEW_BINARY, dir_.path(), std::move(env), columns, 25}, arguments);
    // Waiting for the exit first means that the screen and the log hold the complete output. A
    // wrong exit code is recorded as a failure, but the terminal is still returned and the test
    // goes on.
    EXPECT_EQ(terminal->WaitExit(), 0);
    return terminal;
  }

  // Each run's cells in colour, then one cell in the terminal's own colours:
  // the codes take no cell and the row end leaves nothing set.
  static void ExpectRow(const PtyTerminal& terminal, int row, const std::vector<Cells>& runs,
                        bool brightByBold = false) {
    // Rows and columns count from 1. The column runs on across the runs, so a code that took up a
    // cell would shift the glyphs after it and fail at the first one.
    int column = 1;
    for (const Cells& run : runs) {
      for (char32_t glyph : run.glyphs) {
        SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
        const ScreenCell cell = terminal.Cell(row, column++);
        const int foreground = run.attribute & 0x0F;
        EXPECT_EQ(cell.glyph, glyph);
        if (brightByBold) {
          // A terminal of eight colours has no colours 8 to 15, so bit 3 must come back as bold.
          // 0x1E has foreground 14, seen as colour 6 with bold; 0x12 has foreground 2, seen as
          // colour 2 without it.
          EXPECT_EQ(cell.fg, Xterm[foreground & 7]);
          EXPECT_EQ(cell.bold, (foreground & 8) != 0);
        } else {
          EXPECT_EQ(cell.fg, Xterm[foreground]);
        }
        // The mask drops the blink bit, which the shift brings down beside the background: 0x9F
        // gives 9, and 9 & 7 is background 1. Blink is then checked on its own.
        EXPECT_EQ(cell.bg, Xterm[(run.attribute >> 4) & 7]);
        EXPECT_EQ(cell.blink, (run.attribute & 0x80) != 0);
      }
    }
    // The column is now one past the last run. This cell is untouched only because listing lines
    // come without padding; the padding of a record file's row would still carry the record's
    // colour here.
    const ScreenCell after = terminal.Cell(row, column);
    EXPECT_EQ(after.glyph, U' ');
    EXPECT_EQ(after.fg, DefaultColour);
    EXPECT_EQ(after.bg, DefaultColour);
  }

  // The working directory of the programs started here, so file names in the arguments can be
  // relative to it.
  TempDir dir_;
};

struct CodeCase {
  const char* name;
  // A std::string and not a C string, because a record may hold a zero byte.
  std::string record;
  std::vector<Cells> shown;
};

// Joins the fixture's helpers with GetParam, so one test body serves the whole table below.
class ColourCodesOnTerminal : public RuxviewTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(ColourCodesOnTerminal, ShowCellByCell) {
  // The record under test is the second one, which keeps it apart from the header and shows that
  // nothing of the first record's row comes with it.
  WriteFileBytes(dir_ / "PCBTEXT.TXT", Listing({"first", GetParam().record}));
  auto terminal = Show({"--range", "2", "PCBTEXT.TXT"});
  ExpectRow(*terminal, 1, GetParam().shown);
  // Row 2 stays blank because the range holds one record, and because no warning follows it.
  // Standard error shares this terminal, so a hint would land here.
  EXPECT_EQ(terminal->Row(2), std::string(80, ' '));
}

// A code is @X and two hexadecimal digits, background first, and holds until the next code; before
// the first one the attribute is 0x07. Digits may be in either case but the X may not, and
// whatever is not a whole code stays as text. So "@X2Aend@X4" shows "end@X4" in 0x2A. The length 5
// in Glyphs keeps the zero byte within the string. The last argument makes the names the test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, ColourCodesOnTerminal,
    ::testing::Values(
        CodeCase{"Plain", "Hi there", {{U"Hi there", 0x07}}},
        CodeCase{"Valid", "a@X1Eb@X4Fc", {{U"a", 0x07}, {U"b", 0x1E}, {U"c", 0x4F}}},
        CodeCase{"LowerCaseDigits", "@X1ebold@Xa0x", {{U"bold", 0x1E}, {U"x", 0xA0}}},
        CodeCase{"BlinkingBackground", "@X9Fblink@X07no", {{U"blink", 0x9F}, {U"no", 0x07}}},
        CodeCase{"LowerCaseXIsText", "@x1Fa", {{U"@x1Fa", 0x07}}},
        CodeCase{"InvalidDigitsAreText", "@XG1a@X1Hb", {{U"@XG1a@X1Hb", 0x07}}},
        CodeCase{"CodeAtTheEnd", "@X2Aend@X4F", {{U"end", 0x2A}}},
        CodeCase{"CodeCutAtTheEnd", "@X2Aend@X4", {{U"end@X4", 0x2A}}},
        CodeCase{"XCutAtTheEnd", "end@X", {{U"end@X", 0x07}}},
        // Not a UTF-8 sequence, which would bring the hint under the row.
        CodeCase{"Glyphs",
                 std::string("\x01\xb0\xdb\x00\x7f", 5),
                 {{U"\u263a\u2591\u2588\u2400\u2302", 0x07}}}),
    [](const ::testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

TEST_F(RuxviewTest, EightColourTerminalShowsBrightAsBold) {
  // The second code goes from bright to dark on the same background, so it also proves that bold
  // is taken off again. Adding a colour change without a reset would leave "dark" bold.
  WriteFileBytes(dir_ / "PCBTEXT.TXT", Listing({"@X1Ebright@X12dark"}));
  auto terminal = Show({"--range=1", "PCBTEXT.TXT"}, {{"TERM", "screen"}});
  ExpectRow(*terminal, 1, {{U"bright", 0x1E}, {U"dark", 0x12}}, true);
}

// Outside a UTF-8 locale the glyphs come as the terminal's line drawing,
// which libvterm shows as the same box characters, or as ASCII stand-ins.
TEST_F(RuxviewTest, GlyphsWithoutUnicodeUseTheAlternateSet) {
  // The first three bytes are a corner, a line and a corner in code page 437, which the alternate
  // set can draw. Byte 0x01 is a face, which it cannot, so an "o" stands in. The colour change
  // before the last line glyph checks that the two kinds of switching do not upset each other.
  WriteFileBytes(dir_ / "PCBTEXT.TXT", Listing({"\xda\xc4\xbf\x01@X1F\xb3x"}));
  auto terminal = Show({"--range", "1", "PCBTEXT.TXT"}, {{"LANG", "C"}});
  ExpectRow(*terminal, 1, {{U"\u250c\u2500\u2510o", 0x07}, {U"\u2502x", 0x1F}});
}

TEST_F(RuxviewTest, PlainWhenColoursAreOff) {
  WriteFileBytes(dir_ / "PCBTEXT.TXT", Listing({"@X1Fblue"}));
  struct Setting {
    std::vector<std::string> flags;
    std::vector<std::pair<std::string, std::string>> env;
    bool coloured;
  };
  // NO_COLOR counts only when it is not empty, and it only decides for auto, the default:
  // --color=always wins over it. The last entry also gives the value as an argument of its own
  // instead of behind an equals sign.
  const Setting settings[] = {
      {{}, {}, true},
      {{"--color=never"}, {}, false},
      {{}, {{"NO_COLOR", "1"}}, false},
      {{}, {{"NO_COLOR", ""}}, true},
      {{"--color=always"}, {{"NO_COLOR", "1"}}, true},
      {{"--color", "auto"}, {{"NO_COLOR", "yes"}}, false},
  };
  for (const Setting& setting : settings) {
    std::vector<std::string> arguments = setting.flags;
    arguments.insert(arguments.end(), {"--range", "1", "PCBTEXT.TXT"});
    // Without flags the front element is "--range", so the trace is never empty.
    SCOPED_TRACE(arguments.front() + (setting.env.empty() ? "" : " NO_COLOR"));
    auto terminal = Show(arguments, setting.env);
    EXPECT_EQ(terminal->Text(1, 1, 4), "blue");
    // Plain means no escape byte at all, not merely no colour codes. The text is the same either
    // way, since the @X1F is taken out of the row even when it has no effect.
    EXPECT_EQ(terminal->Log().find('\x1b') != std::string::npos, setting.coloured);
    EXPECT_EQ(terminal->Cell(1, 1).bg, setting.coloured ? Xterm[1] : DefaultColour);
  }
}

// vt100's entry asks for delays ("$<2>") after bold, blink and the reset:
// they are for the library's padding, never bytes for the terminal.
TEST_F(RuxviewTest, TerminfoDelaysAreNotSent) {
  WriteFileBytes(dir_ / "PCBTEXT.TXT", Listing({"@X8Fbright@X07 plain \xc4"}));
  // The line glyph must arrive in both locales: as a UTF-8 character in the first, through the
  // terminal's alternate set in the second. That makes the run use the entry's strings for the
  // character set as well as those for bold, blink and reset.
  for (const char* locale : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    auto terminal = Show({"--range", "1", "PCBTEXT.TXT"}, {{"TERM", "vt100"}, {"LANG", locale}});
    EXPECT_EQ(terminal->Text(1, 1, 14), "bright plain \u2500");
    EXPECT_EQ(terminal->Log().find("$<"), std::string::npos);
  }
}

// Without a terminfo entry the colours go out as plain SGR codes, bright
// ones as bold, as any ANSI terminal takes them.
TEST_F(RuxviewTest, PlainSgrWithoutTerminfoEntry) {
  WriteFileBytes(dir_ / "PCBTEXT.TXT", Listing({"a@X9Eb"}));
  // Attribute 0x07 gives a reset, foreground 37 and background 40. For 0x9E come the reset, 5 for
  // blink, 1 for bold, and then 33 and 44: foreground 14 is bright 6, and the PC's colours have
  // red and blue swapped against the SGR numbers, so 6 becomes 3 and background 1 becomes 4.
  const std::string expected =
      "\x1b[0m\x1b[37m\x1b[40ma\x1b[0m\x1b[5m\x1b[1m\x1b[33m\x1b[44mb\x1b[0m\n";
  for (const char* term : {"", "TERM=no-such-terminal"}) {
    SCOPED_TRACE(term);
    std::vector<std::string> environment;
    // The empty string stands for a run without TERM, so it must not be passed on as an
    // environment entry.
    if (term[0] != '\0') environment.push_back(term);
    EXPECT_EQ(Run({"--color=always", "--range", "1", "PCBTEXT.TXT"}, environment).output, expected);
  }
}

// Into a pipe, as `less -R` reads it: the colours as plain SGR codes and
// the line drawing as ASCII stand-ins, never the SI and SO of the terminfo
// entries of these terminals, whose sgr0 and smacs hold them.
TEST_F(RuxviewTest, PipedColoursAreOnlySgrCodes) {
  std::string glyphs;
  // The counter is an int because a char could never reach 256 and the loop would not end. SI, SO
  // and ESC are among the bytes kept, so the check below also meets them as text of a record and
  // not just as parts of a terminfo string.
  for (int byte = 0; byte < 256; ++byte)
    if (byte != '\r' && byte != '\n') glyphs += static_cast<char>(byte);
  WriteFileBytes(dir_ / "PCBTEXT",
                 RecordFile({"@X1F\xc9\xcd\xbb@X9Ebox\xb0\xdb", glyphs.substr(0, 79),
                             glyphs.substr(79, 79), glyphs.substr(158)}));
  for (const char* term : {"screen", "tmux-256color", "linux", "vt100", "xterm-256color"}) {
    for (const char* locale : {"C", "C.UTF-8"}) {
      SCOPED_TRACE(std::string(term) + " " + locale);
      const RunResult r = Run({"--color=always", "--range", "1-4", "PCBTEXT"},
                              {std::string("TERM=") + term, std::string("LANG=") + locale});
      EXPECT_EQ(r.exitCode, 0);
      const std::string& out = r.output;
      // Without this the scan below would pass on output that has no colours at all.
      ASSERT_NE(out.find("\x1b[44m"), std::string::npos);
      for (std::size_t i = 0; i < out.size(); ++i) {
        // As a plain char, a byte above 127 could be negative and would fail the test for 32 or
        // more, although UTF-8 glyphs are made of such bytes.
        const auto byte = static_cast<unsigned char>(out[i]);
        if (byte == '\x1b') {
          // ESC [, digits and semicolons, m: SGR and nothing else.
          ASSERT_EQ(out.compare(i, 2, "\x1b["), 0) << i;
          std::size_t end = i + 2;
          // Steps over the parameters, so that end lands on the byte that closes the sequence. For
          // ESC[44m it stops at the m.
          while (end < out.size() && (out[end] == ';' || (out[end] >= '0' && out[end] <= '9')))
            ++end;
          ASSERT_LT(end, out.size());
          EXPECT_EQ(out[end], 'm') << i;
          // Goes on behind the whole sequence: the loop's own increment then steps over the m.
          i = end;
          continue;
        }
        EXPECT_TRUE(byte >= 32 || byte == '\n' || byte == '\r')
            << "byte " << int(byte) << " at " << i;
      }
      // Compared as strings, since == on the two char pointers would compare addresses.
      if (std::string(term) == "screen" && std::string(locale) == "C") {
        // 79 bytes less two codes: 71 cells, 8 of them before the padding.
        EXPECT_EQ(out.substr(0, out.find('\n')),
                  "\x1b[0m\x1b[1m\x1b[37m\x1b[44m+=+\x1b[0m\x1b[5m\x1b[1m\x1b[33m\x1b[44mbox##" +
                      std::string(Width - 16, ' ') + "\x1b[0m");
      }
    }
  }
}

// `auto` gives colours only on a terminal that TERM names, and not dumb.
TEST_F(RuxviewTest, AutoColoursNeedATermThatIsNotDumb) {
  WriteFileBytes(dir_ / "PCBTEXT.TXT", Listing({"@X1Fblue"}));
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{"TERM=xterm"}, true},
      {{"TERM=dumb"}, false},
      {{}, false},
      {{"TERM="}, false},
      {{"TERM=dumb", "NO_COLOR="}, false},
  };
  // The flag always is tried beside auto in each environment, so the same settings that turn auto
  // off are shown to leave always alone.
  for (const auto& [environment, coloured] : cases) {
    SCOPED_TRACE(environment.empty() ? "TERM unset" : environment.front());
    for (const char* flag : {"--color=auto", "--color=always"}) {
      SCOPED_TRACE(flag);
      ProgramRun run;
      run.binary = RUXVIEW_BINARY;
      run.arguments = {flag, "--range", "1", "PCBTEXT.TXT"};
      run.directory = dir_.path();
      run.environment = environment;
      // Standard output must be a terminal here. On a pipe auto would give no colours in any of
      // the cases, and TERM would not be what decides.
      run.outputOnTerminal = true;
      const RunResult r = RunProgram(run);
      EXPECT_EQ(r.exitCode, 0);
      const bool always = std::string(flag) == "--color=always";
      EXPECT_EQ(r.output.find("\x1b[44m") != std::string::npos, coloured || always) << r.output;
      // The text has to arrive in either case, so a run that printed nothing cannot pass as one
      // without colours.
      EXPECT_NE(r.output.find("blue"), std::string::npos);
    }
  }
}

TEST_F(RuxviewTest, MarginWithRecordNumbersFromEightyFourColumns) {
  // The margin is a number three wide and a space, so the text starts in column 5. The third
  // record has 79 bytes less its code of 4, which is 75 cells, and so fills columns 5 to 79;
  // column 80 is already past it.
  WriteFileBytes(dir_ / "PCBTEXT", RecordFile({"one", "two", "@X1Fthree"}));
  auto wide = Show({"--range", "2-3", "PCBTEXT"}, {}, 84);
  EXPECT_EQ(wide->Text(1, 1, 7), "  2 two");
  EXPECT_EQ(wide->Text(2, 1, 9), "  3 three");
  // The margin keeps the terminal's own colours: the record's blue begins with its first cell, not
  // at the row's start.
  EXPECT_EQ(wide->Cell(2, 4).bg, DefaultColour);
  EXPECT_EQ(wide->Cell(2, 5).bg, Xterm[1]);
  EXPECT_EQ(wide->Cell(2, 79).bg, Xterm[1]);  // the record's padding, in its colour
  EXPECT_EQ(wide->Cell(2, 80).bg, DefaultColour);
  // Margin and text together take 4 + 79 = 83 columns, yet at 83 there is no margin. It needs one
  // column more than the row fills.
  auto narrow = Show({"--range", "2-3", "PCBTEXT"}, {}, 83);
  EXPECT_EQ(narrow->Text(1, 1, 3), "two");
}

// A display file keeps up to 255 characters of a line: the terminal cuts it.
TEST_F(RuxviewTest, LongRowsAreCutAtTheTerminalsWidth) {
  // If the row wrapped instead of being cut, the other 120 characters would take the next rows and
  // "next" would not be on row 2.
  WriteFileBytes(dir_ / "SCREEN", std::string(200, 'x') + CrLf + "next" + CrLf);
  auto terminal = Show({"--display", "--range", "1-2", "SCREEN"});
  EXPECT_EQ(terminal->Row(1), std::string(80, 'x'));
  EXPECT_EQ(terminal->Text(2, 1, 4), "next");
}

// A listing's line shows as ruxc writes its record: its first 79
// characters, a colour code cut there shown as the text it has become.
TEST_F(RuxviewTest, ListingLinesAreCutAsRuxcCutsThem) {
  // The cut at 79 falls inside the code: 76 letters and "@X1" remain, which is no whole code any
  // more. Reading the colours before cutting would wrongly show the start of "bright".
  const std::string splitCode = std::string(76, 'c') + "@X1Fbright";
  const std::string utf8 = "\xEF\xBB\xBF";
  struct Case {
    const char* what;
    std::string listing;
    std::string row;
  };
  const Case cases[] = {
      {"a code cut in two", Listing({splitCode}), splitCode.substr(0, 79)},
      {"a long line", Listing({std::string(200, 'x')}), std::string(79, 'x')},
      {"UTF-8 characters count as one each", utf8 + Listing({[] {
                                               // 90 characters of two bytes each. A cut after 79
                                               // bytes would leave 39 characters and half of
                                               // another, so the expected 79 letters prove that
                                               // characters are counted, after decoding.
                                               std::string line;
                                               for (int i = 0; i < 90; ++i) line += "\u00E9";
                                               return line;
                                             }()}),
       std::string(79, 'e')},  // the ASCII stand-in outside a UTF-8 locale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(dir_ / "PCBTEXT.TXT", c.listing);
    const RunResult r = Run({"--color=never", "--range", "1", "PCBTEXT.TXT"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, c.row + "\n");
  }
}

// The ANSI file, byte for byte: the bytes that a terminal acts on become
// "?", the other C0 bytes and those above 127 stay as code page 437 art.
TEST_F(RuxviewTest, AnsFileBytes) {
  // The length is given because the first byte is zero, at which a plain literal would end. It
  // must grow with the list.
  const std::string controls("\x00\x05\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x18\x1a\x1b\x7f", 15);
  const std::string kept = "\x01\x04\x06\x10\x13\x19\x1c\x1f\x80\xdb\xff";
  // The second record uses 5 + 15 + 11 = 31 bytes before its padding, so both groups of bytes fit
  // in one record of 79.
  WriteFileBytes(dir_ / "PCBTEXT", RecordFile({"@X1FHi@X07", "@X9E!" + controls + kept, "plain"}));
  const RunResult r = Run({"--ans", "PCBTEXT"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.errors, "");
  // A full width of spaces, from which pad.substr(n) leaves the padding behind n bytes of record
  // text. The codes count in n although they take no cell: "@X1FHi@X07" is 10 bytes, which leaves
  // 69 spaces.
  const std::string pad = std::string(Width, ' ');
  // The ANSI file has one combined sequence per colour change, starting with a reset, unlike the
  // separate codes of the coloured output. The padding belongs to the second code, so it comes
  // after 0;37;40.
  std::string expected = "\x1b[0;1;37;44mHi\x1b[0;37;40m" + pad.substr(10) + "\x1b[0m" + CrLf;
  expected += "\x1b[0;1;5;33;44m!" + std::string(controls.size(), '?') + kept +
              pad.substr(std::string("@X9E!").size() + controls.size() + kept.size()) + "\x1b[0m" +
              CrLf;
  expected += "\x1b[0;37;40mplain" + pad.substr(5) + "\x1b[0m" + CrLf;
  // The file ends after three records. The 745 missing ones are bare line ends, without the colour
  // codes and padding that a record of spaces would have.
  for (std::size_t record = 4; record <= Records; ++record) expected += CrLf;
  EXPECT_EQ(r.output, expected);
}

TEST_F(RuxviewTest, AnsRowsEndBeforeTheEightiethColumn) {
  // A display line may be longer than a record, but in the ANSI file it is cut at 79 all the same:
  // a terminal of 80 columns would otherwise wrap and add an empty row.
  WriteFileBytes(dir_ / "SCREEN", "@X07" + std::string(100, 'y') + CrLf);
  const RunResult r = Run({"--display", "--ans", "--range", "1", "SCREEN"});
  EXPECT_EQ(r.output, "\x1b[0;37;40m" + std::string(Width, 'y') + "\x1b[0m" + CrLf);
}

// Every record of a whole file in its place, across the 128-byte loads,
// from the file or as "-" from standard input, its kind told alike.
TEST_F(RuxviewTest, EveryRecordInItsRow) {
  std::vector<std::string> records;
  // Each text carries its own number, so a record that is lost, doubled or shifted shows up. A
  // load of 128 bytes holds one record and part of the next: record 2 lies at bytes 80 to 159 and
  // straddles the first boundary.
  for (std::size_t k = 1; k <= Records; ++k) records.push_back("record " + std::to_string(k));
  for (const bool listing : {false, true}) {
    SCOPED_TRACE(listing ? "listing" : "record file");
    WriteFileBytes(dir_ / "SOURCE", listing ? Listing(records) : RecordFile(records));
    std::string expected;
    for (std::string text : records) {
      // A row from a record file keeps the padding of its record, while a listing's line is shown
      // as long as it is.
      if (!listing) text.resize(Width, ' ');
      expected += text + "\n";
    }
    EXPECT_EQ(Run({"--range", "1-748", "SOURCE"}).output, expected);
    // A pipe cannot be wound back, so the bytes read to tell a listing from a record file must
    // still be shown afterwards. Run on a file and on a pipe, this catches a reader that depends
    // on seeking.
    for (const Input input : {Input::File, Input::Pipe}) {
      SCOPED_TRACE(input == Input::File ? "- from a file" : "- from a pipe");
      const RunResult r = RunOnInput({"--range", "1-748"}, "SOURCE", input);
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(r.errors, "");
      EXPECT_EQ(r.output, expected);
    }
  }
}

TEST_F(RuxviewTest, ShortFilesShowEmptyRecords) {
  // One attribute byte and three of text: a record cut off by the end of the file shows what it
  // has, without padding, and the records after it are empty lines.
  WriteFileBytes(dir_ / "PCBTEXT", "0abc");
  const RunResult r = Run({"--range", "1-3", "PCBTEXT"});
  EXPECT_EQ(r.output, "abc\n\n\n");
  WriteFileBytes(dir_ / "EMPTY", "");
  // Even an empty file has its 748 records, so this range is valid and gives two empty rows.
  EXPECT_EQ(Run({"--range", "747-748", "EMPTY"}).output, "\n\n");
}

TEST_F(RuxviewTest, KindOptionsOverrideTheFirstBytes) {
  const std::string listing = Listing({"first record"});
  WriteFileBytes(dir_ / "PCBTEXT.TXT", listing);
  const std::vector<std::string> unicode = {"LANG=C.UTF-8"};
  EXPECT_EQ(Run({"--range", "1", "PCBTEXT.TXT"}).output, "first record\n");
  // As a record file, the rule's first byte is the attribute and its CR is text.
  const std::string firstRecord = std::string(Width - 1, '=') + "\u266a\n";
  EXPECT_EQ(Run({"--records", "--range", "1", "PCBTEXT.TXT"}, unicode).output, firstRecord);
  // A listing whose rule was edited away is still read past its header.
  std::string edited = listing;
  // The first byte stays as it was; the second is the first text byte when the file is read as
  // records. So without --listing the row is the one above with a dash in front.
  edited[1] = '-';
  WriteFileBytes(dir_ / "EDITED.TXT", edited);
  EXPECT_EQ(Run({"--range", "1", "EDITED.TXT"}, unicode).output, "-" + firstRecord.substr(1));
  EXPECT_EQ(Run({"--listing", "--range", "1", "EDITED.TXT"}).output, "first record\n");
  // As a display file, the header is lines like any other.
  EXPECT_EQ(Run({"--display", "--range", "1-2", "PCBTEXT.TXT"}).output, Rule + "\nheader line\n");
}

// A listing saved by today's editors: UTF-8 after the byte order mark, LF
// line ends, or both, shows the same code page 437 rows as the raw one.
TEST_F(RuxviewTest, ListingsInEveryEncodingShowTheSameRows) {
  // The same two records in both encodings: 0xC9, 0xCD and 0xBB are the three box characters in
  // code page 437, and 0x82 is the accented e. The two lists must be changed together.
  const std::vector<std::string> raw = {"@X1F\xc9\xcd\xbb caf\x82", "second"};
  const std::vector<std::string> utf8 = {"@X1F\u2554\u2550\u2557 caf\u00e9", "second"};
  const std::string bom = "\xef\xbb\xbf";
  auto lf = [](const std::string& text) {
    std::string out;
    for (char c : text)
      if (c != '\r') out += c;
    return out;
  };
  // The ANSI file is code page 437 whatever the listing was saved in, so one expected text serves
  // all the cases, and a glyph decoded wrongly shows as a different byte.
  const std::string expected =
      "\x1b[0;1;37;44m\xc9\xcd\xbb caf\x82\x1b[0m" + CrLf + "\x1b[0;37;40msecond\x1b[0m" + CrLf;
  struct Case {
    const char* name;
    std::string listing;
    std::vector<std::string> flags;
  };
  const Case listings[] = {
      {"raw", Listing(raw), {}},
      {"raw with LF", lf(Listing(raw)), {}},
      {"UTF-8", bom + Listing(utf8), {}},
      {"UTF-8 with LF", bom + lf(Listing(utf8)), {}},
      {"UTF-8 without the mark", Listing(utf8), {"--utf8"}},
      {"UTF-8 with LF without the mark", lf(Listing(utf8)), {"--utf8"}},
      {"UTF-8 with the mark and the flag", bom + Listing(utf8), {"--utf8"}},
  };
  for (const Case& c : listings) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(dir_ / "PCBTEXT.TXT", c.listing);
    std::vector<std::string> arguments = c.flags;
    arguments.insert(arguments.end(), {"--ans", "--range", "1-2", "PCBTEXT.TXT"});
    const RunResult r = Run(arguments);
    EXPECT_EQ(r.output, expected);
    // Raw bytes must not be mistaken for UTF-8, and a file known to be UTF-8 needs no advice, so
    // none of these cases may bring the hint.
    EXPECT_EQ(r.errors, "");
  }
}

// A file read as code page 437 that reads as UTF-8 gets ruxc's hint, after
// the rows, on standard error alone.
TEST_F(RuxviewTest, Utf8WithoutItsMarkGetsTheHint) {
  const std::string utf8 = "caf\u00e9 \u2554\u2550\u2557";
  WriteFileBytes(dir_ / "PCBTEXT.TXT", Listing({"plain", utf8}));
  WriteFileBytes(dir_ / "SCREEN", "plain\r\n" + utf8 + "\r\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string hint;
  };
  const Case cases[] = {
      {{"PCBTEXT.TXT"}, "line 13 reads as UTF-8; if the listing was saved as UTF-8, view it"},
      {{"--display", "SCREEN"},
       "line 2 reads as UTF-8; if the display file was saved as UTF-8, view it"},
      {{"--range", "1", "PCBTEXT.TXT"}, ""},  // the line was not read
      {{"--utf8", "PCBTEXT.TXT"}, ""},
      {{"--records", "PCBTEXT.TXT"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const RunResult r = Run(c.arguments);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.errors, c.hint.empty() ? "" : "ruxview: Warning: " + c.hint + " with --utf8\n");
    // The rows are checked here for the display file only, as an empty prefix fits any output.
    EXPECT_TRUE(r.output.starts_with(c.arguments.front() == "--display" ? "plain\n" : ""));
  }
}

// A display file shows the lines it has, each a row in its colours, with
// no header and no padding to 748 rows.
TEST_F(RuxviewTest, DisplayFilesShowTheirLines) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> flags;
    std::string shown;
  };
  // 800 lines, more than the 748 records of the other kinds, to show that this limit is not
  // applied to a display file.
  std::string many;
  std::string manyShown;
  for (int line = 1; line <= 800; ++line) {
    many += "line " + std::to_string(line) + CrLf;
    manyShown += "line " + std::to_string(line) + "\n";
  }
  const Case cases[] = {
      {"CrLf", "@X1Fone\r\ntwo\r\n", {}, "one\ntwo\n"},
      {"Lf", "one\ntwo\n", {}, "one\ntwo\n"},
      {"NoLineEnd", "@X1Fone", {}, "one\n"},
      {"EmptyLines", "\r\n\r\nthree\r\n", {}, "\n\nthree\n"},
      {"CtrlZEndsIt", "one\r\n\x1a two\r\n", {}, "one\n"},
      {"Empty", "", {}, ""},
      {"Range", "one\r\ntwo\r\nthree\r\n", {"--range", "2-5"}, "two\nthree\n"},
      {"RangePastTheEnd", "one\r\n", {"--range", "2-3"}, ""},
      {"PastRecord748", many, {}, manyShown},
      {"LongLineWhole", std::string(255, 'x') + "yz", {}, std::string(255, 'x') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(dir_ / "SCREEN", c.file);
    std::vector<std::string> arguments = c.flags;
    arguments.insert(arguments.end(), {"--display", "SCREEN"});
    const RunResult r = Run(arguments);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, c.shown);
  }
}

// The external display files that ruxtint makes of the bundled colouring
// example, and its templates, each line in its colours.
TEST_F(RuxviewTest, DisplayTheBundledExternalFiles) {
  fs::create_directory(dir_ / "bbs");
  WriteFileBytes(dir_ / "bbs/pcbtext", "board texts");
  fs::copy(EXAMPLES_DIR "/colouring", dir_.path(), fs::copy_options::recursive);
  ProgramRun tint;
  tint.binary = RUXTINT_BINARY;
  tint.arguments = {"--text-dir", "bbs", "--external-dir", "disp", "--colours", "1,2,3"};
  tint.directory = dir_.path();
  tint.environment = {"LANG=C.UTF-8"};
  // The files read below are the ones this run makes, so without it the remaining checks would
  // only report missing files.
  ASSERT_EQ(RunProgram(tint).exitCode, 0);
  // The colours asked for are 1, 2 and 3 in PC order: blue, green and cyan, which are 34, 32 and
  // 36 as SGR codes. Grey, 37, is what a line has before any colour.
  const std::string blue = "\x1b[0;34;40m";
  const std::string green = "\x1b[0;32;40m";
  const std::string cyan = "\x1b[0;36;40m";
  const std::string grey = "\x1b[0;37;40m";
  const std::string end = "\x1b[0m" + CrLf;
  const std::string note = grey + "Sysop note: this second line never reaches the board." + end;
  // The last entry is a template and not a result: its @1@ marks are no @X codes, so they show as
  // text in grey, and its second line, the note, is absent from the three files made from the
  // templates.
  const std::pair<const char*, std::string> files[] = {
      {"disp\\pcbtext.1",
       blue + "Bulletin one: " + green + "the file areas move to a new drive tonight." + end},
      {"disp\\pcbtext.2",
       green + "Door games are back, " + blue + "see the menu at disp\\doors." + end},
      {"disp\\pcbtext.3", cyan + "Thanks for calling, " + blue + "come back soon." + end},
      {"ext\\pcbtext.1",
       grey + "@1@Bulletin one: @2@the file areas move to a new drive tonight.@3@" + end + note},
  };
  for (const auto& [name, shown] : files) {
    SCOPED_TRACE(name);
    const RunResult r = Run({"--display", "--ans", name});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.output, shown);
  }
}

// The SAUCE record read back from the end of the ANSI file, whose bytes
// before it are the file without --sauce.
TEST_F(RuxviewTest, SauceRecordEndsTheAnsFile) {
  ASSERT_EQ(mkdir((dir_ / "BBS").c_str(), 0755), 0);
  WriteFileBytes(dir_ / "BBS/PCBTEXT", RecordFile({"@X1Fone", "two"}));
  WriteFileBytes(dir_ / "SCREEN", "@X1Fone\r\ntwo\r\nthree\r\n");
  // 2026-03-07 23:30 UTC, which is the 8th an hour east.
  const timespec times[2] = {{1772926200, 0}, {1772926200, 0}};
  for (const char* name : {"BBS/PCBTEXT", "SCREEN"})
    ASSERT_EQ(utimensat(AT_FDCWD, (dir_ / name).c_str(), times, 0), 0);
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool fromInput;
    std::vector<std::string> environment;
    std::string title;
    std::string date;
    std::size_t lines;
  };
  // The title is the name as typed, without its directory, so "pcbtext" stays in lower case
  // although the file is PCBTEXT. In a TZ value the sign is turned round: CET-1 is an hour east of
  // UTC, where 23:30 is already 00:30 on the 8th. Standard input has no name and so an empty
  // title, yet the redirected file still gives its date.
  const Case cases[] = {
      {"RecordFile", {"--ans", "bbs\\pcbtext"}, false, {"TZ=UTC"}, "pcbtext", "20260307", Records},
      {"Range",
       {"--ans", "--range", "2-3", "BBS/PCBTEXT"},
       false,
       {"TZ=UTC"},
       "PCBTEXT",
       "20260307",
       2},
      {"LocalDate", {"--ans", "BBS/PCBTEXT"}, false, {"TZ=CET-1"}, "PCBTEXT", "20260308", Records},
      {"Display", {"--ans", "--display", "SCREEN"}, false, {"TZ=UTC"}, "SCREEN", "20260307", 3},
      {"StandardInput", {"--ans", "--display"}, true, {"TZ=UTC"}, "", "20260307", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = c.arguments;
    arguments.emplace_back("--sauce");
    // The same run without --sauce, in the same environment, gives the bytes that must stand
    // unchanged before the record.
    const RunResult plain = c.fromInput
                                ? RunOnInput(c.arguments, "SCREEN", Input::File, c.environment)
                                : Run(c.arguments, c.environment);
    const RunResult r = c.fromInput ? RunOnInput(arguments, "SCREEN", Input::File, c.environment)
                                    : Run(arguments, c.environment);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.errors, "");
    // The end-of-file byte 0x1A and the record's 128 bytes.
    const std::size_t trailer = 1 + 128;
    // Must stop the test here: with a shorter output the subtraction below would wrap round to a
    // huge size.
    ASSERT_GT(r.output.size(), trailer);
    const std::string ans = r.output.substr(0, r.output.size() - trailer);
    EXPECT_EQ(ans, plain.output);
    EXPECT_EQ(r.output[ans.size()], '\x1a');
    const std::string record = r.output.substr(ans.size() + 1);
    // Reads a little-endian number by starting at its last byte. The bytes 0x50 and 0x00 give 0,
    // then 0 << 8 | 0x50, which is 80.
    auto number = [&](std::size_t at, std::size_t bytes) {
      std::uint64_t value = 0;
      for (std::size_t i = bytes; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(record[at + i]);
      return value;
    };
    EXPECT_EQ(record.substr(0, 7), "SAUCE00");
    std::string title = c.title;
    // The field has a fixed 35 characters filled up with spaces, so the empty title is 35 spaces.
    title.resize(35, ' ');
    EXPECT_EQ(record.substr(7, 35), title);
    EXPECT_EQ(record.substr(82, 8), c.date);
    // The size counts the art alone, neither the 0x1A nor the record itself.
    EXPECT_EQ(number(90, 4), ans.size());
    EXPECT_EQ(record[94], 1);
    EXPECT_EQ(record[95], 1);
    EXPECT_EQ(number(96, 2), 80u);
    // The rows really written: the length of the range, or the lines of a display file, and 748
    // only when a whole record file is shown.
    EXPECT_EQ(number(98, 2), c.lines);
    // The explicit length takes in the zero byte, so the check covers the end of the font's name
    // too and not just its start.
    EXPECT_EQ(record.substr(106, 8), std::string("IBM VGA\0", 8));
  }
}

TEST_F(RuxviewTest, NameGoesThroughTheDosLayer) {
  ASSERT_EQ(mkdir((dir_ / "BBS").c_str(), 0755), 0);
  WriteFileBytes(dir_ / "BBS/PCBTEXT", RecordFile({"found"}));
  // The backslash separates directories and neither part of the name matches the disk's spelling
  // by case, yet the file is found. The five letters leave 79 - 5 = 74 spaces.
  EXPECT_EQ(Run({"--range", "1", "bbs\\pcbtext"}).output, "found" + std::string(74, ' ') + "\n");
  // The environment variable says which host directory stands for drive C, so the name needs no
  // directory of its own.
  const RunResult c = Run({"--range", "1", "C:pcbtext"}, {"RUX_DRIVE_C=" + (dir_ / "BBS")});
  EXPECT_EQ(c.exitCode, 0);
  EXPECT_EQ(c.output.substr(0, 5), "found");
  // A typed name goes into no record, so a real path of 84 characters works.
  const std::string base = dir_ / "BBS/";
  const std::string file = "/PCBTEXT";
  // The subtraction below is unsigned: a scratch directory with too long a path would wrap it and
  // ask for an enormous string.
  ASSERT_LT(base.size() + file.size(), 84u);
  // Fills up with as many letters as bring the whole path to 84. If the base were 30 long, the
  // file's 8 would leave 46.
  const std::string deep = base + std::string(84 - base.size() - file.size(), 'd');
  ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  WriteFileBytes(deep + file, RecordFile({"deep"}));
  ASSERT_EQ((deep + file).size(), 84u);
  const RunResult d = Run({"--range", "1", deep + file});
  EXPECT_EQ(d.exitCode, 0) << d.errors;
  EXPECT_EQ(d.output, "deep" + std::string(75, ' ') + "\n");
  // And so does one for -o.
  const std::string page = deep + "/PAGE.TX";
  ASSERT_EQ(page.size(), 84u);
  const RunResult o = Run({"--range", "1", "-o", page, deep + file});
  EXPECT_EQ(o.exitCode, 0) << o.errors;
  // The page holds the row that the run before wrote to standard output, since the input and range
  // are the same.
  EXPECT_EQ(ReadFileBytes(page), d.output);
}

TEST_F(RuxviewTest, HtmlPage) {
  // The length 10 is the code's 4 bytes, the 5 letters and the zero byte, which would otherwise
  // end the text. Records 1 and 4 exist only to be left out by the range.
  WriteFileBytes(dir_ / "PCBTEXT.TXT",
                 Listing({"one", "@X1Ftwo<&>", std::string("@XC2blink\x00", 10), "four"}));
  const RunResult r = Run({"--html", "--range", "2-3", "PCBTEXT.TXT"});
  EXPECT_EQ(r.exitCode, 0);
  const std::string& page = r.output;
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n"));
  EXPECT_TRUE(page.ends_with("</html>\n"));
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  // The 16 colours, each a foreground class; the first 8 background ones.
  const char* vga[] = {"#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA",
                       "#AA5500", "#AAAAAA", "#555555", "#5555FF", "#55FF55", "#55FFFF",
                       "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
  // Backgrounds stop at 7 because the attribute's top bit means blink there, not bright.
  for (int c = 0; c < 16; ++c) {
    EXPECT_NE(page.find(".f" + std::to_string(c) + "{color:" + vga[c] + "}"), std::string::npos)
        << c;
    if (c < 8) {
      EXPECT_NE(page.find(".b" + std::to_string(c) + "{background:" + vga[c] + "}"),
                std::string::npos)
          << c;
    }
  }
  EXPECT_NE(page.find("@keyframes"), std::string::npos);
  // The ids carry the record's number in the file and not its place on the page, so a range of 2-3
  // starts at r2.
  EXPECT_EQ(page.find("id=\"r1\""), std::string::npos);
  EXPECT_EQ(page.find("id=\"r4\""), std::string::npos);
  const std::size_t two = page.find("<span id=\"r2\">");
  const std::size_t three = page.find("<span id=\"r3\">");
  ASSERT_NE(two, std::string::npos);
  ASSERT_NE(three, std::string::npos);
  EXPECT_LT(two, three);
  // Searched from the record's own start, so that the text of one record cannot satisfy the check
  // for another. 0x1F gives f15 and b1; in the next one 0xC2 is blink, background 4 and foreground
  // 2, hence f2, b4 and k.
  EXPECT_NE(page.find("<span class=\"f15 b1\">two&lt;&amp;&gt;</span>", two), std::string::npos);
  EXPECT_NE(page.find("<span class=\"f2 b4 k\">blink\u2400</span>", three), std::string::npos);
  // Nothing outside the page's own markup comes from the text.
  EXPECT_EQ(page.find("<&>"), std::string::npos);
  EXPECT_EQ(page.find('\0'), std::string::npos);
}

struct SlipCase {
  const char* name;
  std::vector<std::string> arguments;
  int exitCode;
  // What follows "ruxview: " on standard error. An empty text leaves only that prefix, the exit
  // code and the single line to be checked.
  std::string errorStart;
};

class Slips : public RuxviewTest, public ::testing::WithParamInterface<SlipCase> {};

TEST_P(Slips, EndWithoutOutput) {
  // The file exists, so a slip in the options cannot be hidden by the file not being found. The
  // two cases with exit code 2 name other files on purpose.
  WriteFileBytes(dir_ / "PCBTEXT", RecordFile({"x"}));
  const RunResult r = Run(GetParam().arguments);
  EXPECT_EQ(r.exitCode, GetParam().exitCode);
  EXPECT_EQ(r.output, "");
  EXPECT_TRUE(r.errors.starts_with("ruxview: " + GetParam().errorStart)) << r.errors;
  // The first line end must also be the last byte, which rules out both a second line and a line
  // left open.
  EXPECT_EQ(r.errors.find('\n'), r.errors.size() - 1) << r.errors;  // one line
}

// Exit code 1 is for a command line that cannot be carried out, 2 for a file that is not there.
// Options are recognised after the file name too, clashing ones are refused in either order, and
// the range is refused at 0, above 748 and when it runs backwards. Messages about a file begin
// with the name as typed, followed by the host path in brackets.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Slips,
    ::testing::Values(
        SlipCase{"RangeZero", {"--range", "0", "PCBTEXT"}, 1, "--range \"0\""},
        SlipCase{"RangePastEnd", {"--range=700-749", "PCBTEXT"}, 1, "--range \"700-749\""},
        SlipCase{"RangeBackwards", {"--range", "5-3", "PCBTEXT"}, 1, "--range \"5-3\""},
        SlipCase{"RangeWord", {"--range", "all", "PCBTEXT"}, 1, "--range \"all\""},
        SlipCase{"RangeWithoutValue", {"PCBTEXT", "--range"}, 1, ""},
        SlipCase{"HtmlWithAns", {"--html", "PCBTEXT", "--ans"}, 1, "--html and --ans"},
        SlipCase{"RecordsWithListing",
                 {"--records", "--listing", "PCBTEXT"},
                 1,
                 "--records and --listing"},
        SlipCase{"DisplayWithRecords",
                 {"--display", "--records", "PCBTEXT"},
                 1,
                 "--display and --records"},
        SlipCase{"DisplayWithListing",
                 {"--listing", "PCBTEXT", "--display"},
                 1,
                 "--display and --listing"},
        SlipCase{"SauceWithoutAns", {"--sauce", "PCBTEXT"}, 1, "--sauce goes with --ans"},
        SlipCase{"SauceWithHtml", {"--html", "--sauce", "PCBTEXT"}, 1, "--sauce goes with --ans"},
        SlipCase{"UnknownOption", {"--colour=never", "PCBTEXT"}, 1, "unknown option"},
        SlipCase{"UnknownOptionAfterName", {"PCBTEXT", "--raw"}, 1, "unknown option"},
        SlipCase{"ColourWord", {"--color=sometimes", "PCBTEXT"}, 1, "--color \"sometimes\""},
        SlipCase{"NoFile", {}, 1, "no FILE"},
        SlipCase{"TwoFiles", {"PCBTEXT", "OTHER"}, 1, "one FILE only"},
        SlipCase{"NotFound", {"NOTHERE.TXT"}, 2, "NOTHERE.TXT ("},
        SlipCase{"DirectoryNotFound", {"NODIR\\PCBTEXT"}, 2, "NODIR\\PCBTEXT ("}),
    [](const ::testing::TestParamInfo<SlipCase>& info) { return std::string(info.param.name); });

TEST_F(RuxviewTest, NotFoundLineNamesTheHostPath) {
  ASSERT_EQ(mkdir((dir_ / "BBS").c_str(), 0755), 0);
  // In the host path the directory appears as the disk spells it, since it was found, while the
  // missing last part stays as typed.
  const RunResult r = Run({"bbs\\missing.txt"});
  EXPECT_EQ(r.errors,
            "ruxview: bbs\\missing.txt (" + (dir_ / "BBS/missing.txt") + "): not found\n");
}

// -o writes the bytes that standard output gets, in every form and from
// standard input too, replacing the old file; standard output then holds
// nothing, and a terminal there changes nothing in the file.
TEST_F(RuxviewTest, OutputFileHoldsWhatStandardOutputGets) {
  WriteFileBytes(dir_ / "PCBTEXT", RecordFile({"@X1F\xc9\xcd\xbb@X9Ebox\xb0", "two<&>"}));
  const std::vector<std::string> environment = {"TERM=xterm", "LANG=C.UTF-8"};
  const std::vector<std::string> forms[] = {
      {"--html"},        {"--ans"},          {"--ans", "--sauce"},
      {"--color=never"}, {"--color=always"}, {"--color=always", "--range", "2"},
      {"--color=auto"},
  };
  // Puts the source last. It is used only for a named file, as InputRun brings its own "-" for
  // standard input.
  auto WithSource = [](std::vector<std::string> arguments) {
    arguments.emplace_back("PCBTEXT");
    return arguments;
  };
  for (const std::vector<std::string>& form : forms) {
    for (const bool fromInput : {false, true}) {
      for (const bool onTerminal : {false, true}) {
        SCOPED_TRACE(form.front() + (fromInput ? " from -" : "") +
                     (onTerminal ? " on a terminal" : ""));
        // Written anew in each round, because the round before has replaced it. A run that left
        // the file alone would be caught by this text.
        WriteFileBytes(dir_ / "PAGE.OUT", "the page of yesterday\n");
        std::vector<std::string> arguments = form;
        // The name is in lower case, so the run must find and replace the PAGE.OUT that exists
        // rather than create a second file beside it. Both spellings of the option take their
        // turn.
        arguments.insert(arguments.end(), {onTerminal ? "--output" : "-o", "page.out"});
        if (!fromInput) arguments = WithSource(arguments);
        ProgramRun run = fromInput ? InputRun(arguments, "PCBTEXT", Input::File, environment)
                                   : ViewRun(arguments, environment);
        run.outputOnTerminal = onTerminal;
        const RunResult r = RunProgram(run);
        // The reference is the same form without -o, into a pipe. For --color=auto this matters
        // most: even with a terminal on standard output the file must get the uncoloured rows of
        // the pipe.
        const RunResult piped = fromInput ? RunOnInput(form, "PCBTEXT", Input::File, environment)
                                          : Run(WithSource(form), environment);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(r.errors, "");
        // Two empty outputs would be equal, so this first makes sure that there is a page to
        // compare.
        ASSERT_NE(piped.output.find("two"), std::string::npos);
        EXPECT_EQ(ReadFileBytes(dir_ / "PAGE.OUT"), piped.output);
        // Exactly these two names: neither a temporary nor a page.out in lower case is left.
        EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"PAGE.OUT", "PCBTEXT"}));
      }
    }
  }
}

// A run that fails has its run-time error report and the line that names
// what failed on standard error alone, with the exit code of the report:
// standard output holds nothing of it, and the old file of -o is as it was,
// with no temporary beside it.
TEST_F(RuxviewTest, FailuresReportOnStandardErrorAndLeaveTheOldFile) {
  WriteFileBytes(dir_ / "PCBTEXT", RecordFile(std::vector<std::string>(Records, "@X1Frecord")));
  ASSERT_EQ(mkdir((dir_ / "DIR").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir_ / "IN.WAY").c_str(), 0755), 0);
  const std::string old = "the page of yesterday\n";
  WriteFileBytes(dir_ / "READONLY.HTM", old);
  ASSERT_EQ(chmod((dir_ / "READONLY.HTM").c_str(), 0444), 0);
  const std::string directory = "ruxview: DIR (" + (dir_ / "DIR") + "): a directory, not a file\n";
  const std::string input = "ruxview: standard input: Is a directory\n";
  struct Case {
    const char* name;
    std::vector<std::string> arguments;  // before the source
    std::string source;                  // "-" reads DIR on standard input
    // Empty for no limit. Otherwise writing beyond this many bytes fails, which stands in for a
    // full disk.
    std::optional<rlim_t> fileSizeLimit;
    int exitCode;
    std::string errors;
  };
  // The exit code equals the number in the report, whose line ends in CR LF while ruxview's own
  // ends in LF. In the last case the limit of 1024 bytes takes eight blocks of 128, so the ninth
  // write fails and the report counts 0008. By then part of the new page is written, and the old
  // one must still be untouched.
  const Case cases[] = {
      {"SourceIsADirectory",
       {"--html"},
       "DIR",
       {},
       5,
       "Runtime error 005 at 0001:0000.\r\n" + directory},
      {"SourceIsADirectoryWithOutput",
       {"--html", "-o", "page.html"},
       "DIR",
       {},
       5,
       "Runtime error 005 at 0001:0000.\r\n" + directory},
      {"InputIsADirectory", {}, "-", {}, 5, "Runtime error 005 at 0003:0000.\r\n" + input},
      {"InputIsADirectoryWithOutput",
       {"--output", "page.html"},
       "-",
       {},
       5,
       "Runtime error 005 at 0003:0000.\r\n" + input},
      {"OutputReadOnly",
       {"--html", "-o", "readonly.htm"},
       "PCBTEXT",
       {},
       5,
       "Runtime error 005 at 0002:0000.\r\nruxview: readonly.htm (" + (dir_ / "READONLY.HTM") +
           "): read-only (no write permission)\n"},
      {"DirectoryInTheOutputsPlace",
       {"--ans", "-o", "in.way"},
       "PCBTEXT",
       {},
       5,
       "Runtime error 005 at 0002:0000.\r\nruxview: in.way (" + (dir_ / "IN.WAY") +
           "): a directory is in the way\n"},
      {"OutputDirectoryMissing",
       {"--ans", "-o", "nodir\\page.ans"},
       "PCBTEXT",
       {},
       3,
       "Runtime error 003 at 0002:0000.\r\nruxview: nodir\\page.ans (" + (dir_ / "nodir/page.ans") +
           "): no such directory\n"},
      {"OutputFullAfterEightBlocks",
       {"--ans", "-o", "page.html"},
       "PCBTEXT",
       1024,
       101,
       "Runtime error 101 at 0004:0008.\r\nruxview: page.html (" + (dir_ / "page.html") +
           "): File too large\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back before each case, so a case that damaged the page cannot make the ones after it
    // fail too.
    WriteFileBytes(dir_ / "page.html", old);
    // Taken after page.html is written, so the comparison at the end shows any file that the
    // failed run created or removed.
    const std::vector<std::string> before = dir_.Entries();
    std::vector<std::string> arguments = c.arguments;
    const bool fromInput = c.source == "-";
    if (!fromInput) arguments.push_back(c.source);
    ProgramRun run =
        fromInput ? InputRun(arguments, "DIR", Input::File, {}) : ViewRun(arguments, {});
    run.fileSizeLimit = c.fileSizeLimit;
    const RunResult r = RunProgram(run);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(ReadFileBytes(dir_ / "page.html"), old);
    EXPECT_EQ(ReadFileBytes(dir_ / "READONLY.HTM"), old);
    EXPECT_EQ(dir_.Entries(), before);
  }
}

// A name or value that would set the clipboard, forge a line or set the
// title is written in the shell's $'...' form, and no raw control byte
// reaches the terminal.
TEST_F(RuxviewTest, ControlBytesFromOutsideAreWrittenVisibly) {
  // An escape sequence that a terminal would act on, between two harmless letters. It holds no
  // slash, so it can also be the name of a directory.
  const std::string osc52 = "x\x1b]52;c;YQ==\ay";
  ASSERT_EQ(mkdir((dir_ / osc52).c_str(), 0755), 0);
  WriteFileBytes(dir_ / "PCBTEXT", RecordFile({"x"}));
  const std::string tryHelp = " (try ruxview --help)";
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int exitCode;
    std::string output;
    std::string errors;  // "@" stands for the scratch directory
  };
  // ESC is written as \e, BEL as \a and a line end as \n. The C1 character comes as the octal form
  // of its two UTF-8 bytes: 0xC2 0x85 is \302\205, as it would act on a terminal although neither
  // byte is below 32. The first two cases show that the host path is quoted like the typed name.
  const std::vector<Case> cases = {
      {"a directory that sets the clipboard",
       {osc52},
       5,
       "",
       "Runtime error 005 at 0001:0000.\r\n"
       "ruxview: $'x\\e]52;c;YQ==\\ay' ($'@/x\\e]52;c;YQ==\\ay'): a directory, not a file\n"},
      {"a name with a line end",
       {"no\nfile"},
       2,
       "",
       "ruxview: $'no\\nfile' ($'@/no\\nfile'): not found\n"},
      {"an unknown option",
       {"--x\x1b]0;t\ay", "PCBTEXT"},
       1,
       "",
       "ruxview: unknown option $'--x\\e]0;t\\ay'" + tryHelp + "\n"},
      {"a range",
       {"--range", osc52, "PCBTEXT"},
       1,
       "",
       "ruxview: --range $'x\\e]52;c;YQ==\\ay': give a record N or records A-B, from 1 to 748, A "
       "not above B\n"},
      {"a colour setting",
       {"--color=al\nways", "PCBTEXT"},
       1,
       "",
       "ruxview: --color $'al\\nways': give auto, always or never\n"},
      {"a second file with a C1 character",
       {"PCBTEXT", "b\xc2\x85"},
       1,
       "",
       "ruxview: one FILE only, not $'b\\302\\205' too\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = Run(c.arguments, {"LANG=C.UTF-8"});
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.output, c.output);
    std::string expected = c.errors;
    // Replaces one mark after another until none is left, so the scratch path must not contain an
    // "@" itself, or the loop would never end.
    for (std::size_t at; (at = expected.find('@')) != std::string::npos;)
      expected.replace(at, 1, dir_.path());
    EXPECT_EQ(r.errors, expected);
    // Checked on both streams together, independently of the expected text, so a raw byte copied
    // into that text by mistake would still be found.
    EXPECT_EQ(RawControlBytes(r.output + r.errors), "");
  }
}

// Ctrl-C in the middle of the rows puts the terminal's colours back first.
TEST_F(RuxviewTest, InterruptResetsTheColours) {
  std::string text;
  // The 19 pieces make 95 bytes, which RecordFile cuts to 79: 15 coloured letters and one code at
  // the end. Since the colour changes at each letter, the output is several times the size of the
  // text, and the program is still writing when the signal comes.
  for (int i = 0; i < 19; ++i) text += (i % 2 ? "@X1F" : "@X2E") + std::string(1, 'a');
  WriteFileBytes(dir_ / "PCBTEXT", RecordFile(std::vector<std::string>(Records, text)));
  PtyTerminal terminal(PtyTerminal::Options{RUXVIEW_BINARY, dir_.path(), {}, 80, 25}, {"PCBTEXT"});
  // Once rows have come, the program is past its start and soon waits for
  // the terminal, which is read no further until the signal.
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Log().size() > 0; }));
  terminal.Signal(SIGINT);
  // 128 plus the signal's number, 130, is how a shell reports a program ended by Ctrl-C.
  EXPECT_EQ(terminal.WaitExit(), 128 + SIGINT);
  const std::string reset = "\x1b[0m";
  // The reset must be the very last thing sent. Anything after it could colour the prompt that
  // follows.
  EXPECT_TRUE(terminal.Log().ends_with(reset)) << terminal.Log().substr(terminal.Log().size() - 40);
}

TEST_F(RuxviewTest, ClosedOutputEndsQuietly) {
  // Colour changes in every cell make far more output than the pipe holds.
  std::string text;
  for (int i = 0; i < 19; ++i) text += (i % 2 ? "@X1F" : "@X2E") + std::string(1, 'a');
  // If the output fitted into the pipe, the program could finish before the reader is gone and no
  // write would ever fail.
  WriteFileBytes(dir_ / "PCBTEXT", RecordFile(std::vector<std::string>(Records, text)));
  for (const char* form : {"--color=always", "--html", "--ans"}) {
    SCOPED_TRACE(form);
    ProgramRun run;
    run.binary = RUXVIEW_BINARY;
    run.arguments = {form, "PCBTEXT"};
    run.directory = dir_.path();
    run.closeOutput = {{1, {}}};
    const RunResult r = RunProgram(run);
    // No signal means that the program was not killed by SIGPIPE: it met the closed pipe itself
    // and ended with code 0 and no message, as a viewer should when its reader has seen enough.
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.errors, "");
  }
}

}  // namespace
}  // namespace rux::test
