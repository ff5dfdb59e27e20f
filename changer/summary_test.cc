/*
 * Pins the exact bytes of the shell line: its wording for each count, the typed directory turned
 * from code page 437 into UTF-8, and the host directory escaped when it holds control bytes.
 */
#include "changer/summary.h"

#include <gtest/gtest.h>

#include <string>

namespace rux {
namespace {

// A count of 0 returns before either directory is appended, so that expected line names neither,
// although the loop passes both.
TEST(SummaryLineTest, WordedForNoneOneAndMany) {
  struct Case {
    std::uint64_t written;
    const char* expected;
  } cases[] = {
      {0, "ruxtint: wrote pcbtext and no external display files\n"},
      {1,
       "ruxtint: wrote pcbtext and 1 external display file into D:\\DISPLAY\\ "
       "(/srv/bbs/display)\n"},
      {3,
       "ruxtint: wrote pcbtext and 3 external display files into D:\\DISPLAY\\ "
       "(/srv/bbs/display)\n"},
      {255,
       "ruxtint: wrote pcbtext and 255 external display files into D:\\DISPLAY\\ "
       "(/srv/bbs/display)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(SummaryLine(c.written, "D:\\DISPLAY\\", "/srv/bbs/display"), c.expected);
  }
}

TEST(SummaryLineTest, TypedBytesReachTheShellAsUtf8) {
  // 0x82 is e acute, 0xB0 the light shade in code page 437.
  EXPECT_EQ(SummaryLine(2, "caf\x82\xB0\\", "/x"),
            "ruxtint: wrote pcbtext and 2 external display files into caf\xC3\xA9\xE2\x96\x91\\ "
            "(/x)\n");
}

// ESC must come out as \e and BEL as \a, so the terminal never acts on the sequence.
TEST(SummaryLineTest, AHostDirectoryWithControlBytesIsInTheShellForm) {
  EXPECT_EQ(SummaryLine(1, "D:\\DISPLAY\\", "/srv/x\x1b]52;c;YQ==\ay/display"),
            "ruxtint: wrote pcbtext and 1 external display file into D:\\DISPLAY\\ "
            "($'/srv/x\\e]52;c;YQ==\\ay/display')\n");
}

}  // namespace
}  // namespace rux
