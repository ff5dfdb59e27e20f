#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "changer/summary.h"
#include "platform/host_variable.h"
#include "platform/scratch_directory.h"

namespace rux {
namespace {

// A drive through RUX_DRIVE_Q, and names matched ignoring case.
TEST(ExternalHostDirectoryTest, DosPathToAbsoluteHostDirectory) {
  namespace fs = std::filesystem;
  const fs::path previous = fs::current_path();
  const ScratchDirectory scratch;
  ASSERT_FALSE(scratch.path().empty());
  const fs::path dir = fs::canonical(scratch.path());
  fs::current_path(dir);
  fs::create_directory("Display");
  SetHostVariable("RUX_DRIVE_Q", dir.string());
  struct Case {
    const char* externalPath;
    fs::path expected;
  } cases[] = {
      {"DISPLAY\\", dir / "Display"},
      {"display\\\\", dir / "Display"},  // the answer ended in a backslash of its own
      {"Q:\\DISPLAY\\", dir / "Display"},
      {"new\\", dir / "new"},
      {"\\\\", "/"},  // the answer "\", the root
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.externalPath);
    EXPECT_EQ(ExternalHostDirectory(c.externalPath), c.expected.lexically_normal().string());
  }
  UnsetHostVariable("RUX_DRIVE_Q");
  fs::current_path(previous);
}

}  // namespace
}  // namespace rux
