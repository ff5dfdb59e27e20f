#include "changer/console/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace rux {
namespace {

TEST(Cp437, SpotChecks) {
  struct Case {
    std::uint8_t byte;
    char32_t expected;
  };
  const Case cases[] = {
      {0, U' '},        {1, U'\u263A'},   {2, U'\u263B'},   {3, U'\u2665'},   {13, U'\u266A'},
      {31, U'\u25BC'},  {'A', U'A'},      {' ', U' '},      {'~', U'~'},      {127, U'\u2302'},
      {128, U'\u00C7'}, {176, U'\u2591'}, {179, U'\u2502'}, {219, U'\u2588'}, {224, U'\u03B1'},
      {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<std::uint32_t>(Cp437ToUnicode(c.byte)),
              static_cast<std::uint32_t>(c.expected))
        << "byte " << int(c.byte);
}

TEST(Cp437, EveryByteButZeroHasItsOwnGlyph) {
  // Byte 0 shows as the blank of the space; every other byte is distinct.
  std::set<char32_t> seen;
  for (int byte = 1; byte <= 255; ++byte)
    EXPECT_TRUE(seen.insert(Cp437ToUnicode(static_cast<std::uint8_t>(byte))).second)
        << "byte " << byte << " repeats a glyph";
}

TEST(Cp437, NoControlReachesTheTerminalAsASCII) {
  // Bytes 1 to 31, 127 and the upper half must never become controls or
  // plain ASCII, or curses would move the cursor for them.
  for (int byte = 1; byte <= 255; ++byte) {
    if (byte >= 32 && byte < 127) continue;
    EXPECT_GT(static_cast<std::uint32_t>(Cp437ToUnicode(static_cast<std::uint8_t>(byte))), 127u)
        << "byte " << byte;
  }
}

}  // namespace
}  // namespace rux
