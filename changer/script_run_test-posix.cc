#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "changer/script_run.h"
#include "common/cp437.h"
#include "common/utf8.h"

namespace rux {
namespace {

// Answers in the "C.UTF-8" locale, as a POSIX host names it.

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(AnswerBytesTest, TurnedIntoCodePage437AsTypedKeysAre) {
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
  struct Case {
    const char* name;
    std::string value;
    std::optional<std::string> bytes;  // nothing: refused
  } cases[] = {
      {"ascii", "D:\\BBS\\Disp 1", "D:\\BBS\\Disp 1"},
      {"empty", "", ""},
      {"accent", "caf\xC3\xA9", "caf\x82"},                       // e acute
      {"box_and_shade", "\xE2\x95\x94\xE2\x96\x91", "\xC9\xB0"},  // double corner, light shade
      {"nbsp_is_255", "\xC2\xA0", "\xFF"},
      {"house_types_del", "\xE2\x8C\x82", "\x7F"},
      {"euro_missing", "\xE2\x82\xAC", std::nullopt},
      {"smiley_is_a_control_glyph", "\xE2\x98\xBA", std::nullopt},
      {"tab", "a\tb", std::nullopt},
      {"del_byte", "a\x7F", std::nullopt},
      {"broken_utf8", "a\xC3", std::nullopt},
      {"longest", std::string(126, 'x'), std::string(126, 'x')},
      {"too_long", std::string(127, 'x'), std::nullopt},
      // Two bytes of UTF-8 each, one byte each once turned.
      {"126_accents", Repeated("\xC3\xA9", 126), std::string(126, '\x82')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    std::string why;
    const bool accepted = AnswerBytes(c.value, bytes, why);
    EXPECT_EQ(accepted, c.bytes.has_value()) << why;
    if (accepted && c.bytes) {
      EXPECT_EQ(bytes, *c.bytes);
    }
    if (!accepted) {
      EXPECT_FALSE(why.empty());
    }
  }
  std::setlocale(LC_ALL, "C");
}

// Every byte's glyph, typed as its character, gives the byte back, but the
// glyphs of bytes 1 to 31, which typed keys drop too.
TEST(AnswerBytesTest, EveryGlyphGivesItsByte) {
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
  for (int byte = 1; byte <= 255; ++byte) {
    SCOPED_TRACE(byte);
    std::string typed;
    AppendUtf8(typed, Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    std::string bytes;
    std::string why;
    const bool accepted = AnswerBytes(typed, bytes, why);
    EXPECT_EQ(accepted, byte >= 32);
    if (accepted) {
      EXPECT_EQ(bytes, std::string(1, static_cast<char>(byte)));
    }
  }
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace rux
