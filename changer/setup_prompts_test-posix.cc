/*
 * Checks how the setup prompts take DOS names on a POSIX host, and supplies the extra spelling of
 * the template directory that the shared test of that refusal asks for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "changer/screen_observer.h"
#include "changer/setup_prompts.h"
#include "changer/setup_prompts_test.h"
#include "platform/host_variable.h"

namespace rux {

std::vector<std::string> HostSpellingsOfExt(const fs::path& dir) {
  // The target is relative to the link's own directory, and the spelling returned holds only while
  // `dir` is the current directory.
  fs::create_directory_symlink("ext", dir / "link");
  return {"link"};
}

namespace {

// Drive letters through RUX_DRIVE_X, and names matched ignoring case.
TEST_F(SetupPromptsTest, LocationAnswersThroughDosNames) {
  fs::create_directory("boards");
  Touch("boards/pcbtext");
  SetHostVariable("RUX_DRIVE_X", dir_.string());
  for (const char* answer : {"boards", ".\\boards", "X:\\boards", "X:\\BOARDS\\."}) {
    SCOPED_TRACE(answer);
    ScriptedDevice device;
    Console console(device, Columns, Rows, LightGreyOnBlack, [] { throw BreakTaken{}; });
    ScreenObserver screen(console);
    device.Type(std::string(answer) + "\r");
    // One answer is all the device holds, so a refused one would run the script out and throw.
    EXPECT_NO_THROW(AskTextLocation(console, screen));
  }
}

// A drive without its variable would make the directory at the host's root.
INSTANTIATE_TEST_SUITE_P(DriveReasons, RepeatedPromptReason,
                         ::testing::Values(ReasonCase{"unmapped_drive", false, "Q:\\DISPLAY",
                                                      "RUX_DRIVE_Q is not set"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rux
