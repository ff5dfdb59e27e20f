/*
 * Runs the external file writer on real files in a scratch directory and checks the bytes written,
 * the counter on row 12 and the exits on failure. The fixture makes "ext" and "out", and each test
 * writes templates, sets the count and calls WriteExternalFiles. Results are read back only after
 * state_.scheme.PutInPlace(), because until then the display files do not have their final names.
 * The last test takes its count from compiling the example's main template instead of setting it.
 */
#include "changer/external_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "changer/console/scripted_device.h"
#include "changer/external_files_test.h"
#include "changer/screen_observer.h"
#include "changer/template_compile.h"
#include "common/stop.h"
#include "platform/host_file.h"
#include "platform/scratch_directory.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t LightGreyOnBlack = 0x07;

// Two parents up from this source, then down to the example. SetUp changes the current directory,
// so the path the compiler gives for this source has to be absolute.
const fs::path ExampleDir =
    fs::path(__FILE__).parent_path().parent_path() / "examples" / "colouring";

// The writer uses relative names such as "ext\pcbtext.1", so the whole process moves into the
// scratch directory for the length of a test. That rules out running two of these tests at once in
// threads of one process.
class ExternalFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    dir_ = scratch_.path();
    previous_ = fs::current_path();
    fs::current_path(dir_);
    fs::create_directory("ext");
    fs::create_directory("out");
    // The codes that @1@, @2@ and @3@ become, in this order: "@3@two" is written as "@X0Ctwo".
    state_.colourCode = {"@X0A", "@X0B", "@X0C"};
    // The closing backslash is required, since DisplayFileName joins the parts as they are: "out\"
    // and "pcbtext.1" give "out\pcbtext.1".
    state_.externalPath = "out\\";
  }
  void TearDown() override {
    // Putting files in place holds the stop signals for the rest of a run.
    ReleaseStopSignals();
    // Done while scratch_ still exists: Windows does not let a process's current directory be
    // removed.
    fs::current_path(previous_);
  }

  static void WriteFile(const fs::path& name, const std::string& bytes) {
    // Binary, so that CR LF, a lone LF and raw bytes reach the disk unchanged on every platform.
    // The temporary stream closes at the end of the statement, so the template is complete when
    // the writer opens it.
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void WriteTemplate(int number, const std::string& bytes) {
    WriteFile("ext/pcbtext." + std::to_string(number), bytes);
  }
  // Row 12 from column `first` to `last` as text.
  std::string RowText(int first, int last) const {
    std::string text;
    // Columns count from 1 and `last` is included: 16 to 48 gives the 33 characters of "Creating
    // external files (003/003)".
    for (int column = first; column <= last; ++column)
      text += static_cast<char>(console_.Grid().At(column, 12).glyph);
    return text;
  }

  ChangerState state_;
  // The order of these three matters: the console is built on the device and the observer on the
  // console, and members are built in the order they are declared.
  ScriptedDevice device_;
  Console console_{device_, 80, 25, LightGreyOnBlack, [] { std::abort(); }};
  ScreenObserver screen_{console_};
  ScratchDirectory scratch_;
  fs::path dir_;

 private:
  fs::path previous_;
};

TEST_F(ExternalFilesTest, WritesTheFirstLineOfTemplatesOneToTheCountOnly) {
  WriteTemplate(1, "@1@one @2@\r\nsecond line\r\n");
  WriteTemplate(2, "@3@two");  // no line end at all
  WriteTemplate(3, "");
  WriteTemplate(4, "four\r\n");
  // Template 4 exists but lies past the count, so the count decides what is written, not what the
  // directory holds.
  state_.externalCount = 3;
  WriteExternalFiles(state_, screen_);
  state_.scheme.PutInPlace();
  EXPECT_EQ(ReadFile("out/pcbtext.1"), "@X0Aone @X0B");
  EXPECT_EQ(ReadFile("out/pcbtext.2"), "@X0Ctwo");
  EXPECT_TRUE(fs::exists("out/pcbtext.3"));
  // An empty template still gives a file, of no bytes, unlike a missing one, which gives none.
  EXPECT_EQ(fs::file_size("out/pcbtext.3"), 0u);
  EXPECT_FALSE(fs::exists("out/pcbtext.4"));
}

TEST_F(ExternalFilesTest, TemplatesSavedByAModernEditorGiveTheSameFirstLine) {
  WriteTemplate(1, "@1@one\nsecond\n");                             // LF ends
  WriteTemplate(2, "\xEF\xBB\xBF@2@\u2554\u2550\u00E9\r\nsecond");  // UTF-8 with its mark
  WriteTemplate(3, "\xEF\xBB\xBF\u20AC@3@\n");                      // a character 437 lacks
  WriteTemplate(4, "\xC9\xCD\r\nsecond\nthird\r\n");                // raw, CR first
  state_.externalCount = 4;
  WriteExternalFiles(state_, screen_);
  state_.scheme.PutInPlace();
  EXPECT_EQ(ReadFile("out/pcbtext.1"), "@X0Aone");
  // The mark is dropped, @2@ becomes @X0B, and the three characters become their single bytes in
  // code page 437.
  EXPECT_EQ(ReadFile("out/pcbtext.2"), "@X0B\xC9\xCD\x82");
  EXPECT_EQ(ReadFile("out/pcbtext.3"), "?@X0C");
  EXPECT_EQ(ReadFile("out/pcbtext.4"), "\xC9\xCD");
}

TEST_F(ExternalFilesTest, SkipsAMissingTemplateSilently) {
  WriteTemplate(1, "one\r\n");
  WriteTemplate(3, "three\r\n");
  state_.externalCount = 3;
  WriteExternalFiles(state_, screen_);
  state_.scheme.PutInPlace();
  EXPECT_EQ(ReadFile("out/pcbtext.1"), "one");
  EXPECT_FALSE(fs::exists("out/pcbtext.2"));
  EXPECT_EQ(ReadFile("out/pcbtext.3"), "three");
  // The counter ends at 3 although only two files were written, because number 2 was counted
  // before it was found missing.
  EXPECT_EQ(RowText(16, 48), "Creating external files (003/003)");
}

TEST_F(ExternalFilesTest, NamesCarryTheNumberWithoutLeadingZeros) {
  for (int number = 1; number <= 10; ++number) WriteTemplate(number, "n" + std::to_string(number));
  state_.externalCount = 10;
  WriteExternalFiles(state_, screen_);
  state_.scheme.PutInPlace();
  EXPECT_EQ(ReadFile("out/pcbtext.9"), "n9");
  EXPECT_EQ(ReadFile("out/pcbtext.10"), "n10");
  // Only the counter is padded to three digits; the file names above are not.
  EXPECT_EQ(RowText(40, 48), "(010/010)");
}

TEST_F(ExternalFilesTest, CounterOnRowTwelve) {
  console_.MoveCursor(1, 12);
  // Fills the row so that anything the heading fails to clear on either side shows up in the
  // checks below.
  console_.WriteText(std::string(80, '#'));
  WriteTemplate(1, "x");
  state_.externalCount = 3;
  WriteExternalFiles(state_, screen_);
  state_.scheme.PutInPlace();
  const ScreenGrid& grid = console_.Grid();
  EXPECT_EQ(RowText(1, 15), std::string(15, ' '));
  EXPECT_EQ(RowText(16, 48), "Creating external files (003/003)");
  EXPECT_EQ(RowText(49, 80), std::string(32, ' '));
  for (int column = 16; column <= 48; ++column) {
    EXPECT_EQ(grid.At(column, 12).attribute, LightGreyOnBlack) << "column " << column;
  }
}

TEST_F(ExternalFilesTest, CountZeroShowsZerosAndWritesNothing) {
  WriteTemplate(1, "one\r\n");
  // The count is never set here, so template 1 stays unused, yet the counter is still drawn once
  // by the call made before the loop.
  WriteExternalFiles(state_, screen_);
  state_.scheme.PutInPlace();
  EXPECT_EQ(RowText(16, 48), "Creating external files (000/000)");
  EXPECT_TRUE(fs::is_empty("out"));
}

// Row 12 as each index is shown.
class CounterFrames : public ScriptedDevice {
 public:
  void Present(const ScreenGrid& grid) override {
    ScriptedDevice::Present(grid);
    // Copies the text at each call, since the grid goes on changing and would otherwise show only
    // the last index.
    rows.push_back(RowText(grid, 12));
  }
  std::vector<std::string> rows;
};

TEST_F(ExternalFilesTest, CounterFieldsAreAsWideAsTheTotalWithTheCloseAtColumn48) {
  struct Case {
    std::uint64_t total;
    std::string first;  // row 12 at the first index, from column 1
    std::string last;
  };
  // The heading's 24 characters and two fields of w digits with "(", "/" and ")" take 27 + 2w
  // columns, ending at 48. For 999, w is 3 and 15 blanks come first; for 1000, w is 4 and 13 do;
  // for 10000, w is 5 and 11 do.
  const Case cases[] = {
      {999, std::string(15, ' ') + "Creating external files (001/999)",
       std::string(15, ' ') + "Creating external files (999/999)"},
      {1000, std::string(13, ' ') + "Creating external files (0001/1000)",
       std::string(13, ' ') + "Creating external files (1000/1000)"},
      {1496, std::string(13, ' ') + "Creating external files (0001/1496)",
       std::string(13, ' ') + "Creating external files (1496/1496)"},
      {10000, std::string(11, ' ') + "Creating external files (00001/10000)",
       std::string(11, ' ') + "Creating external files (10000/10000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    // A new device and console for each case, so that the saved rows start empty.
    CounterFrames frames;
    Console console(frames, 80, 25, LightGreyOnBlack, [] { std::abort(); });
    ScreenObserver screen(console);
    // Something left of the heading from before is cleared with the row.
    console.MoveCursor(1, 12);
    console.WriteText(std::string(47, 'x'));
    state_.externalCount = c.total;
    WriteExternalFiles(state_, screen);
    // One frame for each index and none for the opening count of 0. No templates exist, so the
    // loop does nothing but count and probe.
    ASSERT_EQ(frames.rows.size(), c.total);
    EXPECT_EQ(frames.rows.front(), c.first);
    EXPECT_EQ(frames.rows.back(), c.last);
    // Qualified because the fixture's own RowText, which takes two columns, hides the free
    // function here.
    EXPECT_EQ(rux::RowText(console.Grid(), 12), c.last);
    EXPECT_EQ(console.Grid().At(48, 12).glyph, ')');
    EXPECT_TRUE(fs::is_empty("out"));
  }
}

TEST_F(ExternalFilesTest, TokensInExternalTemplatesAddNoFiles) {
  WriteTemplate(1, "see @E@pcbtext.2\r\n");
  WriteTemplate(2, "two\r\n");
  state_.externalCount = 1;
  WriteExternalFiles(state_, screen_);
  state_.scheme.PutInPlace();
  EXPECT_EQ(ReadFile("out/pcbtext.1"), "see out\\pcbtext.2");
  EXPECT_FALSE(fs::exists("out/pcbtext.2"));
  // Substituting @E@ raised the count from 1 to 2 during the loop. The writer had taken its total
  // beforehand, so file 2 is not made and the counter stays at 1 of 1.
  EXPECT_EQ(state_.externalCount, 2u);
  EXPECT_EQ(RowText(40, 48), "(001/001)");
}

TEST_F(ExternalFilesTest, LongLinesAreWrittenWholeUpTo255) {
  WriteTemplate(1, std::string(200, 'w') + "\r\n");
  WriteTemplate(2, std::string(300, 'v') + "\r\nnext\r\n");
  state_.externalCount = 2;
  WriteExternalFiles(state_, screen_);
  state_.scheme.PutInPlace();
  EXPECT_EQ(ReadFile("out/pcbtext.1"), std::string(200, 'w'));
  // The 45 characters past 255 are dropped; they do not carry over into another line or file.
  EXPECT_EQ(ReadFile("out/pcbtext.2"), std::string(255, 'v'));
}

TEST_F(ExternalFilesTest, MissingExternalDirectoryStopsWithError3AtTheFirstFile) {
  WriteTemplate(1, "one\r\n");
  WriteTemplate(2, "two\r\n");
  state_.externalPath = "nowhere\\";
  state_.externalCount = 2;
  // The block runs in a child process, so the exit ends only the child, and its standard error is
  // matched against the pattern. The dot after "nowhere" accepts either separator.
  EXPECT_EXIT(
      {
        SendReportsToStandardError();
        WriteExternalFiles(state_, screen_);
      },
      ::testing::ExitedWithCode(3),
      "^Runtime error 003 at 0002:0000\\." + std::string(ReportLineEnd) +
          "rux: nowhere.pcbtext\\.1 \\(" + AbsolutePathPattern({"nowhere", "pcbtext\\.1"}) +
          "\\): no such directory\n$");
  EXPECT_FALSE(fs::exists("nowhere"));
}

TEST_F(ExternalFilesTest, CountsTheFilesWrittenNotTheTemplatesSkipped) {
  WriteTemplate(1, "one");
  WriteTemplate(3, "three");
  state_.externalCount = 3;
  WriteExternalFiles(state_, screen_);
  state_.scheme.PutInPlace();
  EXPECT_EQ(state_.externalWritten, 2u);
  EXPECT_FALSE(fs::exists("out/pcbtext.2"));
}

TEST_F(ExternalFilesTest, DisplayNameOver79CharactersStopsWithError3AndWritesNothing) {
  // 69 characters, "\" and "pcbtext.9" make 79; "pcbtext.10" would make 80.
  const std::string directory(69, 'd');
  fs::create_directory(directory);
  for (int number = 1; number <= 10; ++number) WriteTemplate(number, std::to_string(number));
  state_.externalPath = directory + "\\";
  // Numbers 1 to 9 pass the length check, so nine files have already gone to the scheme when
  // number 10 stops the run.
  state_.externalCount = 10;
  EXPECT_EXIT(
      {
        SendReportsToStandardError();
        WriteExternalFiles(state_, screen_);
      },
      ::testing::ExitedWithCode(3),
      "^Runtime error 003 at 0002:0000\\." + std::string(ReportLineEnd));
  EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 0)
      << "nothing under a cut name, no temporary, and none of the nine before";
}

TEST_F(ExternalFilesTest, TemplateThatIsThereButCannotBeOpenedStopsTheRun) {
  WriteTemplate(1, "one");
  // A directory under the template's name exists but cannot be read as a file, which makes the
  // probe report a failure instead of a missing template.
  fs::create_directory("ext/pcbtext.2");
  WriteTemplate(3, "three");
  state_.externalCount = 3;
  EXPECT_EXIT(
      {
        SendReportsToStandardError();
        WriteExternalFiles(state_, screen_);
      },
      ::testing::ExitedWithCode(5),
      "^Runtime error 005 at 0001:0000\\." + std::string(ReportLineEnd));
  EXPECT_TRUE(fs::is_empty("out")) << "neither the first file nor a temporary";
}

TEST_F(ExternalFilesTest, ExampleRunsTheWholeColouringCycle) {
  // File by file: mingw's recursive copy refuses a directory that exists.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(ExampleDir)) {
    const fs::path target = dir_ / entry.path().lexically_relative(ExampleDir);
    if (entry.is_directory())
      fs::create_directories(target);
    else
      fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
  }
  state_.externalPath = "out\\";
  ASSERT_TRUE(CompileTemplate(state_, screen_));
  // The compiled file has to be in place before its size and text are read; the external files
  // need a second call further down.
  state_.scheme.PutInPlace();
  EXPECT_EQ(fs::file_size("pcbtext"), 59840u);
  EXPECT_EQ(state_.externalCount, 3u);
  const std::string records = ReadFile("pcbtext");
  EXPECT_EQ(records.find("@E@"), std::string::npos);
  EXPECT_NE(records.find("out\\pcbtext.3"), std::string::npos);

  // Relies on the compile above having left the count at 3 in state_.
  WriteExternalFiles(state_, screen_);
  state_.scheme.PutInPlace();
  EXPECT_EQ(RowText(16, 48), "Creating external files (003/003)");
  EXPECT_EQ(ReadFile("out/pcbtext.1"),
            "@X0ABulletin one: @X0Bthe file areas move to a new drive tonight.@X0C");
  EXPECT_EQ(ReadFile("out/pcbtext.2"), "@X0BDoor games are back, @X0Asee the menu at out\\doors.");
  EXPECT_EQ(ReadFile("out/pcbtext.3"), "@X0CThanks for calling, @X0Acome back soon.");
  // Exactly three entries, so no temporary is left beside the display files.
  EXPECT_EQ(std::distance(fs::directory_iterator("out"), fs::directory_iterator()), 3);
}

}  // namespace
}  // namespace rux
