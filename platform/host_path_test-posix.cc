#include <gtest/gtest.h>

#include <string>

#include "platform/host_path.h"

namespace rux {
namespace {

TEST(HostPathTest, AbsoluteOnlyFromTheRoot) {
  const struct {
    const char* path;
    bool absolute;
  } cases[] = {
      {"/", true},          {"/etc/passwd", true}, {"//host", true}, {"", false},
      {"pcbtext", false},   {"./pcbtext", false},  {"../x", false},  {"a/b", false},
      {"\\pcbtext", false},  // a DOS separator is a name's byte on this host
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IsAbsoluteHostPath(c.path), c.absolute);
  }
}

TEST(HostPathTest, JoinPutsOneSeparatorBetween) {
  const struct {
    const char* directory;
    const char* name;
    const char* joined;
  } cases[] = {
      {"/", "pcbtext", "/pcbtext"},
      {"/board", "pcbtext", "/board/pcbtext"},
      {"/board/", "pcbtext", "/board/pcbtext"},
      {"", "pcbtext", "pcbtext"},
      {"board", "gen/pcbtext", "board/gen/pcbtext"},
      {"/board", "", "/board/"},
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
      {"/board/PCBTEXT.TXT", "PCBTEXT.TXT"},
      {"PCBTEXT.TXT", "PCBTEXT.TXT"},
      {"/PCBTEXT", "PCBTEXT"},
      {"/board/", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(HostBaseName(c.path), c.base);
  }
}

}  // namespace
}  // namespace rux
