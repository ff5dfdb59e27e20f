/*
 * Runs CompileTemplate on real files in a scratch directory and checks both the record file and
 * what a scripted console shows. A test writes "pcbtext.txt", compiles, then calls PutInPlace on
 * the state's scheme before it reads "pcbtext", because the compile only hands the finished file
 * to that scheme. The state carries the colour codes and the path in and the number of "@E@"
 * replacements out. The observer passed to the compile receives its ticks and draws them on the
 * console, whose grid and present count the tests inspect.
 */
#include "changer/template_compile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "changer/console/scripted_device.h"
#include "changer/screen_observer.h"
#include "common/cp437.h"
#include "common/stop.h"
#include "common/utf8.h"
#include "platform/host_file.h"
#include "platform/scratch_directory.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t LightShade = 176;
constexpr std::uint8_t LightGreyOnBlack = 0x07;
constexpr std::uint8_t DarkGreyOnBlack = 0x08;
constexpr std::size_t RecordBytes = 80;
constexpr std::size_t Records = 748;

// Eleven lines are what the compile skips, so text appended to this lands in record 1.
const std::string Header = [] {
  std::string header;
  for (int line = 1; line <= 11; ++line) header += "header " + std::to_string(line) + "\r\n";
  return header;
}();

std::string Blank(std::size_t width) { return std::string(width, ' '); }

// Gives the 80 bytes expected for a record: "0", then the text padded with spaces to 79. Longer
// text would be cut, so cases about cutting spell out their bytes instead.
std::string Record(std::string text) {
  text.resize(79, ' ');
  return "0" + text;
}

// The screen's observer, noting at each tick how many "@E@" replacements the
// compile had made: ticks come before a record is read, so a template with
// one "@E@" per record shows at which record each came.
class TickRecorder : public ScreenObserver {
 public:
  TickRecorder(Console& console, const ChangerState& state)
      : ScreenObserver(console), state_(state) {}
  void Ticked(int tick) override {
    ScreenObserver::Ticked(tick);
    ticks.push_back(tick);
    // Tick 0 precedes the first record and so has no record to note. With one "@E@" per record,
    // tick 1 finds 19 replacements made, and 19 + 1 gives record 20, the one about to be read.
    if (tick > 0) recordsAtTick.push_back(state_.externalCount + 1);
  }
  std::vector<int> ticks;
  std::vector<std::uint64_t> recordsAtTick;

 private:
  const ChangerState& state_;
};

class CompileTemplateTest : public ::testing::Test {
 protected:
  // The compile opens its files by bare name, so the current directory decides which ones it
  // touches. The three colour codes differ so that a mixed-up token shows in the output.
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    dir_ = scratch_.path();
    previous_ = fs::current_path();
    fs::current_path(dir_);
    state_.colourCode = {"@X0A", "@X0B", "@X0C"};
    state_.externalPath = "P\\";
  }
  void TearDown() override {
    // Putting files in place holds the stop signals for the rest of a run.
    ReleaseStopSignals();
    // The current directory belongs to the whole process, so without this the next test would
    // start inside this one's scratch directory.
    fs::current_path(previous_);
  }

  static void WriteFile(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the line ends exactly as given, which the tests of LF and CR templates
    // depend on. The temporary stream closes at the end of the statement, so the file is complete
    // before a compile opens it.
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Record k (from 1) of "pcbtext".
  static std::string RecordAt(const std::string& records, std::size_t k) {
    // Record 2 starts at byte 80. substr throws when the start lies past the end of the string, so
    // a test should check the file's size before asking for a late record.
    return records.substr((k - 1) * RecordBytes, RecordBytes);
  }

  ChangerState state_;
  ScriptedDevice device_;
  // The console holds on to device_ and screen_ to console_, so these members must stay declared
  // in this order. No test here expects a break, so one ends the process at once.
  Console console_{device_, 80, 25, LightGreyOnBlack, [] { std::abort(); }};
  ScreenObserver screen_{console_};

 private:
  ScratchDirectory scratch_;
  fs::path dir_;
  fs::path previous_;
};

TEST_F(CompileTemplateTest, WithoutTemplateTouchesNothing) {
  console_.MoveCursor(1, 5);
  console_.WriteText("left from the prompts");
  const ScreenGrid before = console_.Grid();
  // The count of presents is compared as well as the grid, since presenting an unchanged screen
  // would leave the cells equal.
  const int presents = device_.presents;
  const std::uint8_t attribute = console_.TextAttribute();

  EXPECT_FALSE(CompileTemplate(state_, screen_));

  EXPECT_FALSE(fs::exists("pcbtext"));
  EXPECT_EQ(console_.Grid().cells, before.cells);
  EXPECT_EQ(console_.Grid().cursorColumn, before.cursorColumn);
  EXPECT_EQ(console_.Grid().cursorRow, before.cursorRow);
  EXPECT_EQ(console_.TextAttribute(), attribute);
  EXPECT_EQ(device_.presents, presents);
}

TEST_F(CompileTemplateTest, EmptyTemplateGivesBlankRecords) {
  WriteFile("pcbtext.txt", "");
  ASSERT_TRUE(CompileTemplate(state_, screen_));
  state_.scheme.PutInPlace();
  std::string expected;
  // Past the end of the template the reader yields empty lines, so all 748 records are still
  // written: 748 * 80 = 59840 bytes.
  for (std::size_t k = 0; k < Records; ++k) expected += "0" + Blank(79);
  EXPECT_EQ(ReadFile("pcbtext"), expected);
  EXPECT_EQ(expected.size(), 59840u);
}

TEST_F(CompileTemplateTest, ReplacesAnOldRecordFileWhole) {
  // The old file is longer than the 59840 bytes of a new one, so any tail left over from it would
  // show in the size.
  WriteFile("pcbtext", std::string(70000, 'x'));
  WriteFile("pcbtext.txt", Header + "only\r\n");
  ASSERT_TRUE(CompileTemplate(state_, screen_));
  state_.scheme.PutInPlace();
  const std::string records = ReadFile("pcbtext");
  ASSERT_EQ(records.size(), 59840u);
  EXPECT_EQ(RecordAt(records, 1), Record("only"));
  EXPECT_EQ(RecordAt(records, 748), Record(""));
}

TEST_F(CompileTemplateTest, HeaderTokensAreNeitherReplacedNorCounted) {
  std::string header;
  // The header holds 22 "@E@" tokens; were they substituted, the count would be 23 instead of 1.
  for (int line = 1; line <= 11; ++line) header += "@E@ @1@ @E@\r\n";
  WriteFile("pcbtext.txt", header + "first @E@\r\n");
  ASSERT_TRUE(CompileTemplate(state_, screen_));
  state_.scheme.PutInPlace();
  EXPECT_EQ(state_.externalCount, 1u);
  const std::string records = ReadFile("pcbtext");
  EXPECT_EQ(RecordAt(records, 1), Record("first P\\"));
  EXPECT_EQ(RecordAt(records, 2), Record(""));
}

TEST_F(CompileTemplateTest, SubstitutesBeforeCuttingToTheRecordWidth) {
  const std::string exact(79, 'e');
  const std::string nearEnd = std::string(77, 'n') + "@1@";  // 81 once replaced
  const std::string longPath = std::string(70, 'p') + "@E@";
  // The path has 17 characters. After 70 of text it makes 87, and the cut at 79 leaves its first
  // 9, "C:\BOARD\". The replacement still counts, though only part of it fits.
  state_.externalPath = "C:\\BOARD\\DISPLAY\\";
  WriteFile("pcbtext.txt", Header + exact + "\r\n" + nearEnd + "\r\n" + longPath + "\r\n" +
                               "@2@short@3@\r\n" + "\r\n" + std::string(100, 'l') + "\r\n");
  ASSERT_TRUE(CompileTemplate(state_, screen_));
  state_.scheme.PutInPlace();
  const std::string records = ReadFile("pcbtext");
  ASSERT_EQ(records.size(), 59840u);
  EXPECT_EQ(RecordAt(records, 1), "0" + exact);
  // 77 characters and the 4 of "@X0A" make 81, so the cut splits the colour code after "@X".
  // Cutting first would have left "@1" here.
  EXPECT_EQ(RecordAt(records, 2), "0" + std::string(77, 'n') + "@X");
  EXPECT_EQ(RecordAt(records, 3), "0" + std::string(70, 'p') + "C:\\BOARD\\");
  EXPECT_EQ(RecordAt(records, 4), Record("@X0Bshort@X0C"));
  EXPECT_EQ(RecordAt(records, 5), Record(""));
  EXPECT_EQ(RecordAt(records, 6), "0" + std::string(79, 'l'));
  EXPECT_EQ(state_.externalCount, 1u);
}

TEST_F(CompileTemplateTest, LinesLongerThan255KeepTheirFirst255) {
  // The "@E@" at 253-255 is read and counted; the one at 256-258 is skipped
  // with the rest of the line, and the next record is the next line.
  const std::string longLine = std::string(252, 'x') + "@E@" + "@E@" + std::string(100, 't');
  WriteFile("pcbtext.txt", Header + longLine + "\r\nsecond\r\n");
  ASSERT_TRUE(CompileTemplate(state_, screen_));
  state_.scheme.PutInPlace();
  // The replaced token lies far beyond column 79, so the record cannot show it; only the count
  // proves that it was read and that the one after it was not.
  EXPECT_EQ(state_.externalCount, 1u);
  const std::string records = ReadFile("pcbtext");
  EXPECT_EQ(RecordAt(records, 1), "0" + std::string(79, 'x'));
  EXPECT_EQ(RecordAt(records, 2), Record("second"));
  EXPECT_EQ(RecordAt(records, 3), Record(""));
}

TEST_F(CompileTemplateTest, ReadOnlyRecordFileStopsWithError5AndStaysIntact) {
  WriteFile("pcbtext.txt", Header + "new\r\n");
  WriteFile("pcbtext", "old records");
  fs::permissions("pcbtext",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The statement runs in a child process, so the stop ends that process and not the test run. The
  // message is matched against standard error, which is why reports are sent there first. The
  // check after it, in the parent, sees the file as the child left it.
  EXPECT_EXIT(
      {
        SendReportsToStandardError();
        CompileTemplate(state_, screen_);
      },
      ::testing::ExitedWithCode(5), "Runtime error 005 at ");
  EXPECT_EQ(ReadFile("pcbtext"), "old records");
}

TEST_F(CompileTemplateTest, ProgressBarTicksAtTheTickRecordsOnly) {
  std::string lines = Header;
  for (std::size_t k = 0; k < Records; ++k) lines += "@E@\r\n";
  WriteFile("pcbtext.txt", lines);

  TickRecorder observer(console_, state_);
  console_.MoveCursor(1, 5);
  console_.WriteText("left from the prompts");
  const int presents = device_.presents;
  ASSERT_TRUE(CompileTemplate(state_, observer));
  state_.scheme.PutInPlace();

  std::vector<std::uint64_t> records;
  // The steps from 20 to 720 give 26 records, and the two late ones make 28, one for each glyph of
  // the bar.
  for (std::uint64_t record = 20; record <= 720; record += 28) records.push_back(record);
  records.push_back(746);
  records.push_back(748);
  EXPECT_EQ(observer.recordsAtTick, records);
  // There are 29 values because the compile also reports tick 0, which draws the empty bar.
  std::vector<int> ticks(29);
  for (int tick = 0; tick <= 28; ++tick) ticks[tick] = tick;
  EXPECT_EQ(observer.ticks, ticks);
  EXPECT_EQ(state_.externalCount, 748u);
  // The empty bar and each tick show as they happen.
  EXPECT_EQ(device_.presents - presents, 29);

  const ScreenGrid& grid = console_.Grid();
  // The 28 glyphs fill columns 26 to 53. The cells on either side must stay blank, and the cursor
  // rests just after the last glyph.
  for (int column = 26; column <= 53; ++column) {
    EXPECT_EQ(grid.At(column, 12), (Cell{LightShade, DarkGreyOnBlack})) << "column " << column;
  }
  EXPECT_EQ(grid.At(25, 12), (Cell{' ', LightGreyOnBlack}));
  EXPECT_EQ(grid.At(54, 12), (Cell{' ', LightGreyOnBlack}));
  EXPECT_EQ(grid.cursorColumn, 54);
  EXPECT_EQ(grid.cursorRow, 12);

  const std::string heading = "Compiling PCBText...";
  for (std::size_t k = 0; k < heading.size(); ++k) {
    EXPECT_EQ(grid.At(26 + static_cast<int>(k), 11),
              (Cell{static_cast<std::uint8_t>(heading[k]), LightGreyOnBlack}));
  }
  // What the prompts left on the screen is cleared.
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(grid.At(column, 5).glyph, ' ');
  EXPECT_EQ(console_.TextAttribute(), DarkGreyOnBlack);
}

// Each row gets a mark in its first column, so the rows that lose it are the ones cleared. An
// empty template is enough, as the screen work does not depend on its text.
TEST_F(CompileTemplateTest, ClearsOnlyRowsFourToTwentyThree) {
  WriteFile("pcbtext.txt", "");
  for (int row = 1; row <= 25; ++row) {
    console_.MoveCursor(1, static_cast<std::uint8_t>(row));
    console_.WriteText("#");
  }
  ASSERT_TRUE(CompileTemplate(state_, screen_));
  state_.scheme.PutInPlace();
  const ScreenGrid& grid = console_.Grid();
  for (int row = 1; row <= 25; ++row) {
    const bool cleared = row >= 4 && row <= 23;
    EXPECT_EQ(grid.At(1, row).glyph, cleared ? ' ' : '#') << "row " << row;
  }
}

// The template as an editor on a modern system saves it: other line ends,
// and UTF-8 with the byte order mark.
struct TemplateForm {
  const char* name;
  std::string lineEnd;
  bool utf8;
};

// Takes lines in code page 437 and returns the file's bytes in the given form. Every line gets the
// line end, the last one too.
std::string Saved(const std::vector<std::string>& lines, const TemplateForm& form) {
  std::string out = form.utf8 ? "\xEF\xBB\xBF" : "";
  for (const std::string& line : lines) {
    for (char byte : line) {
      // char may be signed, in which case a byte such as 0xCD is negative and would never compare
      // as 128 or more without the cast.
      if (form.utf8 && static_cast<unsigned char>(byte) >= 128) {
        AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
      } else {
        out.push_back(byte);
      }
    }
    out += form.lineEnd;
  }
  return out;
}

TEST_F(CompileTemplateTest, EditorFormsCompileLikeTheCrLfTemplate) {
  std::vector<std::string> lines;
  // The header has bytes above 127 too, so skipping it must also work when they are several bytes
  // long in UTF-8.
  for (int line = 1; line <= 11; ++line) lines.push_back("header \xCD\xCD " + std::to_string(line));
  lines.push_back("@1@Caf\x82 \xDA\xC4\xBF\t@E@");
  lines.push_back("");
  // Each 0xB0 takes three bytes in UTF-8, so a record cut by bytes instead of characters would
  // differ from the twin's.
  lines.push_back(std::string(90, '\xB0') + "@2@");
  // The cap of 255 counts characters: in UTF-8 the first "@E@" stands past
  // byte 500, the second past the cap.
  lines.push_back(std::string(252, '\xC4') + "@E@@E@" + std::string(20, '\xDB'));
  lines.push_back("@3@last");

  auto compile = [&](const std::string& bytes, ScreenGrid& grid) {
    WriteFile("pcbtext.txt", bytes);
    // A fresh state and console for each form keep the counts and the screen of one compile out of
    // the next. The record file is read back before the next form replaces it.
    ChangerState state;
    state.colourCode = state_.colourCode;
    state.externalPath = state_.externalPath;
    ScriptedDevice device;
    Console console(device, 80, 25, LightGreyOnBlack, [] { std::abort(); });
    ScreenObserver screen(console);
    EXPECT_TRUE(CompileTemplate(state, screen));
    state.scheme.PutInPlace();
    grid = console.Grid();
    return std::make_pair(ReadFile("pcbtext"), state.externalCount);
  };

  ScreenGrid twinGrid;
  // The code page 437 template with CRLF ends is the reference. Its own size, first record and
  // count are checked first, so that the other forms are not merely equal to a wrong result.
  const auto twin = compile(Saved(lines, {"CrLf", "\r\n", false}), twinGrid);
  ASSERT_EQ(twin.first.size(), 59840u);
  EXPECT_EQ(RecordAt(twin.first, 1), Record("@X0ACaf\x82 \xDA\xC4\xBF\tP\\"));
  // One "@E@" comes from the first record and one from the long line, where the second falls past
  // the cap.
  EXPECT_EQ(twin.second, 2u);

  const TemplateForm forms[] = {
      {"Lf", "\n", false},
      {"Cr", "\r", false},
      {"Utf8CrLf", "\r\n", true},
      {"Utf8Lf", "\n", true},
  };
  for (const TemplateForm& form : forms) {
    SCOPED_TRACE(form.name);
    ScreenGrid grid;
    const auto compiled = compile(Saved(lines, form), grid);
    EXPECT_EQ(compiled.first, twin.first);
    EXPECT_EQ(compiled.second, twin.second);
    EXPECT_EQ(grid.cells, twinGrid.cells);
  }
}

}  // namespace
}  // namespace rux
