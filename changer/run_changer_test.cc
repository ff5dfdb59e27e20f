/*
 * Drives RunChanger from start to end with scripted keys, once without a template and once with
 * one. The fixture gives each test its own current directory, and the tests then check the result,
 * the final grid, the state and the files left behind.
 */
#include "changer/run_changer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "changer/console/scripted_device.h"
#include "changer/screen_observer.h"
#include "common/record_format.h"
#include "platform/host_variable.h"
#include "platform/scratch_directory.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

constexpr int Columns = 80;
constexpr int Rows = 25;
constexpr std::uint8_t ScanRight = 77;

// A whole run on the grid, in a fresh directory that holds the board's
// "pcbtext" below "board"; the host makes the external directory.
class RunChangerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept as an optional, so that TearDown can tell an unset COMSPEC from an empty one.
    if (const char* comspec = std::getenv("COMSPEC")) savedComspec_ = comspec;
    UnsetHostVariable("COMSPEC");
    ASSERT_FALSE(scratch_.path().empty());
    dir_ = scratch_.path();
    previous_ = fs::current_path();
    fs::current_path(dir_);
    fs::create_directory("board");
    std::ofstream("board/pcbtext", std::ios::binary) << "x";
  }
  void TearDown() override {
    // The scratch directory must not be the current one when `scratch_` is destroyed: Windows does
    // not remove a directory in use.
    fs::current_path(previous_);
    if (savedComspec_) SetHostVariable("COMSPEC", *savedComspec_);
  }

  // Answers both prompts and picks blocks 0, 0 and `lastBlock`.
  void TypeRun(int lastBlock) {
    device_.Type("board\r");
    device_.Type("out\r");
    // Two Enters take block 0 for the first two colours.
    device_.Type("\r\r");
    for (int i = 0; i < lastBlock; ++i) device_.TypeExtended(ScanRight);
    device_.Type("\r");
  }

  void ExpectBlankScreen(std::uint8_t attribute) const {
    const ScreenGrid& grid = console_.Grid();
    for (const Cell& cell : grid.cells) ASSERT_EQ(cell, (Cell{' ', attribute}));
    EXPECT_EQ(grid.cursorColumn, 1);
    EXPECT_EQ(grid.cursorRow, 1);
    EXPECT_TRUE(grid.CursorVisible());
  }

  ScratchDirectory scratch_;
  fs::path dir_;
  fs::path previous_;
  std::optional<std::string> savedComspec_;
  ScriptedDevice device_;
  // Declared after `device_` and before `screen_`, because members are built in that order and
  // each of these takes the one before.
  Console console_{device_, Columns, Rows, 0x07, [] { throw BreakTaken{}; }};
  ScreenObserver screen_{console_};
  ChangerState state_;
};

TEST_F(RunChangerTest, WithoutTemplateEndsOnAScreenInTheLastPreviewColour) {
  // Twelve steps right from block 0 reach colour 12, hence the attribute 0x0C and the code "@X0C".
  TypeRun(12);

  EXPECT_EQ(RunChanger(console_, state_, screen_), ChangerEnd::NoTemplate);

  // No key left over shows that the run asked for just the answers typed.
  EXPECT_TRUE(device_.keys.empty());
  ExpectBlankScreen(0x0C);  // light red, slot 3's colour, on black
  EXPECT_EQ(state_.externalPath, "out\\");
  EXPECT_EQ(state_.colourCode[2], "@X0C");
  EXPECT_TRUE(fs::is_directory("out"));
  EXPECT_FALSE(fs::exists("pcbtext"));
}

TEST_F(RunChangerTest, WithTemplateCompilesAndEndsLightGrey) {
  // An empty template is enough: the compiled file still has its full size.
  std::ofstream("pcbtext.txt", std::ios::binary) << "";
  TypeRun(0);

  EXPECT_EQ(RunChanger(console_, state_, screen_), ChangerEnd::Done);

  EXPECT_TRUE(device_.keys.empty());
  ExpectBlankScreen(0x07);
  EXPECT_EQ(fs::file_size("pcbtext"), RecordFileSize);
}

}  // namespace
}  // namespace rux
