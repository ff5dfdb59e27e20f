/*
 * Checks the setup prompts against real Windows paths and the real command interpreter, and
 * supplies the Windows spellings of the template directory that the shared test of that refusal
 * asks for.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "changer/screen_observer.h"
#include "changer/setup_prompts.h"
#include "changer/setup_prompts_test.h"
#include "platform/host_file.h"
#include "platform/host_variable.h"

namespace rux {

// From the root of the current drive, and with "/" between components.
std::vector<std::string> HostSpellingsOfExt(const fs::path& dir) {
  const std::string absolute = (dir / "ext").string();
  std::string slashed = absolute;
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  // Cutting two characters takes off the drive, as in "C:\x\ext" to "\x\ext", which holds only
  // while that drive is the current one.
  return {absolute.substr(2), slashed};
}

namespace {

// Real drive letters, and the file system's own case.
TEST_F(SetupPromptsTest, LocationAnswersAreWindowsPaths) {
  fs::create_directory("boards");
  Touch("boards/pcbtext");
  const std::string here = dir_.string();
  // The last two have no drive, then a drive with no backslash after it: "C:boards" starts from
  // the current directory of that drive.
  for (const std::string& answer : {std::string("BOARDS\\."), here + "\\boards",
                                    here.substr(2) + "\\Boards", here.substr(0, 2) + "boards"}) {
    SCOPED_TRACE(answer);
    ScriptedDevice device;
    Console console(device, Columns, Rows, LightGreyOnBlack, [] { throw BreakTaken{}; });
    ScreenObserver screen(console);
    device.Type(answer + "\r");
    // A refused answer would leave the prompt without keys, and the device would throw.
    EXPECT_NO_THROW(AskTextLocation(console, screen));
  }
}

// cmd.exe as the interpreter makes the directory, whatever its name holds.
TEST_F(SetupPromptsTest, TheCommandInterpreterMakesTheDirectory) {
  const char* systemRoot = std::getenv("SystemRoot");
  ASSERT_NE(systemRoot, nullptr);
  // Set explicitly, so that the directory is made by cmd.exe and not by the host's own call.
  SetHostVariable("COMSPEC", std::string(systemRoot) + "\\System32\\cmd.exe");
  // The blank in "My Ext" must not split it into two directories.
  for (const std::string& answer : {std::string("Made"), std::string("My Ext")}) {
    SCOPED_TRACE(answer);
    ScriptedDevice device;
    Console console(device, Columns, Rows, LightGreyOnBlack, [] { throw BreakTaken{}; });
    ScreenObserver screen(console);
    device.Type(answer + "\r");
    ChangerState state;
    AskExternalPath(console, state, screen);
    EXPECT_TRUE(IsHostDirectory(answer));
    EXPECT_EQ(state.externalPath, answer + "\\");
  }
}

}  // namespace
}  // namespace rux
