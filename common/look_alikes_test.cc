#include "common/look_alikes.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "common/cp437.h"

namespace rux {
namespace {

// A look-alike stands only for a character that has no byte of its own, and
// is plain printable ASCII, which every code page shows the same.
TEST(LookAlikes, StandForCharactersCodePage437LacksWithPrintableAscii) {
  for (std::size_t index = 0; index < LookAlikeCount; ++index) {
    const LookAlike& entry = LookAlikes[index];
    SCOPED_TRACE(static_cast<std::uint32_t>(entry.ch));
    EXPECT_FALSE(UnicodeToCp437(entry.ch).has_value());
    EXPECT_FALSE(entry.ascii.empty());
    for (char c : entry.ascii) EXPECT_TRUE(c >= 32 && c < 127);
    EXPECT_EQ(FindLookAlike(entry.ch), index);
    // Warnings list them in the order of the characters.
    if (index > 0) {
      EXPECT_LT(LookAlikes[index - 1].ch, entry.ch);
    }
  }
}

TEST(LookAlikes, OthersHaveNone) {
  // The no-break space has its own byte, 255, so it is not changed.
  EXPECT_EQ(UnicodeToCp437(U'\u00A0'), std::optional<std::uint8_t>(255));
  for (char32_t ch : {U'\u00A0', U'\u20AC', U'\u2015', U'\u201A', U'\u2025', U'\'', U'-'})
    EXPECT_FALSE(FindLookAlike(ch).has_value()) << static_cast<std::uint32_t>(ch);
}

}  // namespace
}  // namespace rux
