#include <gtest/gtest.h>

#include <string>

#include "platform/host_path.h"

namespace rux {
namespace {

TEST(HostPathTest, AbsoluteOnlyFromTheRootOfADrive) {
  const struct {
    const char* path;
    bool absolute;
  } cases[] = {
      {"C:\\", true},
      {"c:\\PCB\\PCBTEXT", true},
      {"C:/PCB", true},
      {"\\\\server\\share", true},
      {"//server/share", true},
      {"C:PCBTEXT", false},  // the current directory of C:
      {"\\PCB", false},      // the root of the current drive
      {"C:", false},
      {"", false},
      {"pcbtext", false},
      {".\\pcbtext", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IsAbsoluteHostPath(c.path), c.absolute);
  }
}

TEST(HostPathTest, JoinPutsOneBackslashBetween) {
  const struct {
    const char* directory;
    const char* name;
    const char* joined;
  } cases[] = {
      {"C:\\", "PCBTEXT", "C:\\PCBTEXT"},
      {"C:\\PCB", "PCBTEXT", "C:\\PCB\\PCBTEXT"},
      {"C:\\PCB\\", "PCBTEXT", "C:\\PCB\\PCBTEXT"},
      {"C:/PCB/", "PCBTEXT", "C:/PCB/PCBTEXT"},
      {"C:", "PCBTEXT", "C:PCBTEXT"},  // "C:\PCBTEXT" would be another file
      {"", "PCBTEXT", "PCBTEXT"},
      {"PCB", "", "PCB\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.directory) + " + " + c.name);
    EXPECT_EQ(JoinHostPath(c.directory, c.name), c.joined);
  }
}

TEST(HostPathTest, BaseNameIsTheLastComponent) {
  const struct {
    const char* path;
    const char* base;
  } cases[] = {
      {"C:\\PCB\\PCBTEXT.TXT", "PCBTEXT.TXT"},
      {"C:/PCB/PCBTEXT.TXT", "PCBTEXT.TXT"},
      {"C:PCBTEXT", "PCBTEXT"},
      {"PCBTEXT.TXT", "PCBTEXT.TXT"},
      {"C:\\PCB\\", ""},
      {"C:", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(HostBaseName(c.path), c.base);
  }
}

}  // namespace
}  // namespace rux
