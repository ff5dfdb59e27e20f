#include "common/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "common/utf8.h"

namespace rux {
namespace {

// Below 128 iconv gives controls where the PC has glyphs: these are ours.
TEST(Cp437, SpotChecksOfTheLowHalf) {
  struct Case {
    std::uint8_t byte;
    char32_t expected;
  };
  const Case cases[] = {
      {0, U'\u2400'},  {1, U'\u263A'}, {2, U'\u263B'}, {3, U'\u2665'}, {13, U'\u266A'},
      {31, U'\u25BC'}, {'A', U'A'},    {' ', U' '},    {'~', U'~'},    {127, U'\u2302'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<std::uint32_t>(Cp437ToUnicode(c.byte)),
              static_cast<std::uint32_t>(c.expected))
        << "byte " << int(c.byte);
}

// The upper half is the PC's, as glibc's IBM437 converter has it.
TEST(Cp437, UpperHalfMatchesIconv) {
  const iconv_t converter = iconv_open("UTF-32LE", "IBM437");
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1)) << "glibc has no IBM437 converter";
  for (int byte = 128; byte <= 255; ++byte) {
    char in = static_cast<char>(byte);
    unsigned char out[4] = {};
    char* inAt = &in;
    auto* outAt = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    ASSERT_NE(iconv(converter, &inAt, &inLeft, &outAt, &outLeft), static_cast<std::size_t>(-1))
        << "byte " << byte << ": " << std::strerror(errno);
    ASSERT_EQ(outLeft, 0u) << "byte " << byte;
    const std::uint32_t expected = out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24;
    EXPECT_EQ(static_cast<std::uint32_t>(Cp437ToUnicode(static_cast<std::uint8_t>(byte))), expected)
        << "byte " << byte;
  }
  iconv_close(converter);
}

TEST(Cp437, EveryByteHasItsOwnGlyphAndComesBack) {
  std::set<char32_t> seen;
  for (int byte = 0; byte <= 255; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    EXPECT_TRUE(seen.insert(Cp437ToUnicode(b)).second) << "byte " << byte << " repeats a glyph";
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(b)), std::optional<std::uint8_t>(b)) << "byte " << byte;
  }
  EXPECT_EQ(Cp437ScreenGlyph(0), U' ');
  EXPECT_EQ(Cp437ScreenGlyph(254), U'\u25A0');
}

// Every byte comes out as its own character, controls as glyphs, and the
// widest glyphs of a whole text still fit.
TEST(Cp437, ToUtf8WritesEachByteAsItsCharacter) {
  for (int byte = 0; byte <= 255; ++byte) {
    const Utf8Text text = Cp437ToUtf8(std::string(1, static_cast<char>(byte)));
    ASSERT_FALSE(text.empty()) << "byte " << byte;
    const Utf8Character ch = DecodeUtf8(text);
    EXPECT_TRUE(ch.wellFormed) << "byte " << byte;
    EXPECT_EQ(ch.length, text.size()) << "byte " << byte;
    EXPECT_EQ(static_cast<std::uint32_t>(ch.ch),
              static_cast<std::uint32_t>(Cp437ToUnicode(static_cast<std::uint8_t>(byte))))
        << "byte " << byte;
  }
  EXPECT_EQ(Cp437ToUtf8("caf\x82\r\n").view(), "caf\xC3\xA9\xE2\x99\xAA\xE2\x97\x99");
  EXPECT_EQ(Cp437ToUtf8("").view(), "");

  // 255 light shades, three bytes each, fill the text; a 256th is left out.
  std::string expected;
  for (std::size_t i = 0; i < TextCapacity; ++i) expected += Cp437ToUtf8("\xB0").view();
  EXPECT_EQ(Cp437ToUtf8(std::string(TextCapacity, '\xB0')).view(), expected);
  EXPECT_EQ(Cp437ToUtf8(std::string(TextCapacity + 1, '\xB0')).view(), expected);
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoByte) {
  for (char32_t ch : {U'\u20AC', U'\U0001F600', U'\t', U'\n', U'\u0100'})
    EXPECT_FALSE(UnicodeToCp437(ch).has_value()) << static_cast<std::uint32_t>(ch);
}

TEST(Cp437, StandInsAreVisibleWhereTheGlyphIs) {
  // Only true blanks stand in as blanks; the picker's square and the bar's
  // shade have alternate-set forms.
  for (int byte = 0; byte <= 255; ++byte) {
    const GlyphStandIn standIn = Cp437StandIn(static_cast<std::uint8_t>(byte));
    const bool blank = byte == 0 || byte == ' ' || byte == 255;
    EXPECT_EQ(standIn.ascii == ' ', blank) << "byte " << byte;
    EXPECT_TRUE(standIn.ascii >= 32 && standIn.ascii < 127) << "byte " << byte;
  }
  EXPECT_EQ(Cp437StandIn(254).acs, '0');
  EXPECT_EQ(Cp437StandIn(176).acs, 'a');
  EXPECT_EQ(Cp437StandIn('A').ascii, 'A');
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
