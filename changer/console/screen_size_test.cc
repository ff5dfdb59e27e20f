/*
 * Pins the smallest usable screen, 80 by 24, and the exact wording given when a window falls short
 * of it.
 */
#include "changer/console/screen_size.h"

#include <gtest/gtest.h>

namespace rux {
namespace {

TEST(ScreenSize, ContentNeedsEightyByTwentyFour) {
  EXPECT_TRUE(HoldsContent(80, 24));
  EXPECT_TRUE(HoldsContent(200, 60));
  EXPECT_FALSE(HoldsContent(79, 24));
  EXPECT_FALSE(HoldsContent(80, 23));
  EXPECT_FALSE(HoldsContent(0, 0));
}

// The notice stays on the first row, short of its last column.
TEST(ScreenSize, NoticeIsCutShortOfTheLastColumn) {
  const std::string whole = "The window is 79x24: make it at least 80x24 to go on.";
  EXPECT_EQ(SizeNotice(79, 24), whole);
  // A width of 40 leaves room for 39 characters, so the expected text stops at "at least 8".
  EXPECT_EQ(SizeNotice(40, 30),
            std::string("The window is 40x30: make it at least 80").substr(0, 39));
  EXPECT_EQ(SizeNotice(2, 1), "T");
  // One column less the reserved last one leaves nothing, and a width of 0 must give the empty
  // text too.
  EXPECT_EQ(SizeNotice(1, 1), "");
  EXPECT_EQ(SizeNotice(0, 0), "");
}

TEST(ScreenSize, TooSmallReasonNamesTheScreen) {
  EXPECT_EQ(TooSmallReason("the console window", 70, 20),
            "the console window is 70x20; it needs at least 80 columns and 24 rows");
}

}  // namespace
}  // namespace rux
