#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "changer/summary.h"
#include "platform/scratch_directory.h"

namespace rux {
namespace {

// Real drives, and the name in the case it was typed: the file system
// matches it.
TEST(ExternalHostDirectoryTest, DosPathToAbsoluteWindowsDirectory) {
  namespace fs = std::filesystem;
  const fs::path previous = fs::current_path();
  const ScratchDirectory scratch;
  ASSERT_FALSE(scratch.path().empty());
  const std::string dir = scratch.path();
  fs::current_path(dir);
  fs::create_directory("Display");
  struct Case {
    std::string externalPath;
    std::string expected;
  } cases[] = {
      {"Display\\", dir + "\\Display"},
      {"DISPLAY\\\\", dir + "\\DISPLAY"},  // the answer ended in a backslash of its own
      {dir + "\\new\\", dir + "\\new"},
      {"Q:\\DISPLAY\\", "Q:\\DISPLAY"},
      {"\\\\", dir.substr(0, 3)},  // the answer "\", the root of the current drive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.externalPath);
    EXPECT_EQ(ExternalHostDirectory(c.externalPath), c.expected);
  }
  fs::current_path(previous);
}

}  // namespace
}  // namespace rux
