#include "common/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace rux {
namespace {

TEST(Utf8Test, EncodeThenDecodeEveryLength) {
  for (char32_t ch : {U'\0', U'A', U'\u007F', U'\u0080', U'\u00E9', U'\u07FF', U'\u0800', U'\u2500',
                      U'\uD7FF', U'\uE000', U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
    std::string bytes;
    AppendUtf8(bytes, ch);
    const Utf8Character decoded = DecodeUtf8(bytes);
    EXPECT_TRUE(decoded.wellFormed) << static_cast<unsigned>(ch);
    EXPECT_EQ(decoded.length, bytes.size());
    EXPECT_EQ(static_cast<unsigned>(decoded.ch), static_cast<unsigned>(ch));
    EXPECT_EQ(Utf8SequenceLength(static_cast<unsigned char>(bytes[0])), bytes.size());
  }
}

TEST(Utf8Test, IllFormedBytesAreOneBrokenByte) {
  const std::string cases[] = {
      "\x80",              // a continuation byte alone
      "\xC0\xAF",          // overlong "/"
      "\xC1\xBF",          // overlong
      "\xE0\x9F\xBF",      // overlong three-byte form
      "\xED\xA0\x80",      // a surrogate
      "\xF0\x8F\xBF\xBF",  // overlong four-byte form
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF5\x80\x80\x80",  // no such lead
      "\xFF",
      "\xE2\x82",                 // cut short
      std::string("\xC3") + "A",  // a lead followed by ASCII
  };
  for (const std::string& bytes : cases) {
    const Utf8Character decoded = DecodeUtf8(bytes);
    EXPECT_FALSE(decoded.wellFormed) << testing::PrintToString(bytes);
    EXPECT_EQ(decoded.length, 1u);
    EXPECT_EQ(static_cast<unsigned>(decoded.ch), static_cast<unsigned char>(bytes[0]));
  }
}

}  // namespace
}  // namespace rux
