#include "changer/script_run.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "changer/colour_picker.h"
#include "changer/console/console.h"
#include "changer/console/scripted_device.h"
#include "common/cp437.h"
#include "common/utf8.h"

namespace rux {
namespace {

struct ColourCase {
  const char* text;
  std::optional<std::uint8_t> colour;
};

TEST(ParseColourTest, NumbersAndNamesAsTheColourListHasThem) {
  const ColourCase cases[] = {
      {"0", 0},
      {"7", 7},
      {"15", 15},
      {"07", 7},
      {"16", std::nullopt},
      {"-1", std::nullopt},
      {"", std::nullopt},
      {"black", 0},
      {"BLUE", 1},
      {"Brown", 6},
      {"light grey", 7},
      {"light-grey", 7},
      {"lightgrey", 7},
      {"Light Gray", 7},
      {"DARK-GRAY", 8},
      {"light  grey", std::nullopt},  // one blank between the words
      {"light_grey", std::nullopt},
      {"grey", std::nullopt},  // no plain grey in the list
      {"light magenta", 13},
      {"yellow", 14},
      {"white", 15},
      {"purple", std::nullopt},
      {"light", std::nullopt},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseColour(c.text), c.colour);
  }
}

TEST(ParseColoursTest, ExactlyThreeSeparatedByCommas) {
  struct Case {
    const char* text;
    bool accepted;
    std::array<std::uint8_t, 3> colours;
  } cases[] = {
      {"1,15,0", true, {1, 15, 0}}, {"light blue, white , black", true, {9, 15, 0}},
      {"1,2", false, {}},           {"1,2,3,4", false, {}},
      {"1,,3", false, {}},          {"", false, {}},
      {"1,2,pink", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::array<std::uint8_t, 3> colours{};
    std::string why;
    EXPECT_EQ(ParseColours(c.text, colours, why), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(colours, c.colours);
    } else {
      EXPECT_FALSE(why.empty());
    }
  }
}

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

// The keys of a script pick, over the real picker, the colours asked for.
TEST(ScriptKeysTest, PicksTheColoursAskedFor) {
  for (const std::array<std::uint8_t, 3>& colours :
       {std::array<std::uint8_t, 3>{0, 0, 0}, {1, 15, 0}, {7, 8, 9}, {15, 14, 13}}) {
    SCOPED_TRACE(std::to_string(colours[0]) + "," + std::to_string(colours[1]) + "," +
                 std::to_string(colours[2]));
    std::deque<AnswerKeys> keys = ScriptKeys("", "", colours);
    // Leave the two prompts' answers out: the picker comes first here.
    keys.erase(keys.begin(), keys.begin() + 2);
    HeadlessDevice device(keys, [] { throw ScriptExhausted{}; });
    Console console(device, 80, 25, 0x07, [] {});
    ChangerState state;
    PickColours(console, state);
    for (std::size_t slot = 0; slot < 3; ++slot)
      EXPECT_EQ(state.colourCode[slot], std::string("@X0") + "0123456789ABCDEF"[colours[slot]]);
  }
}

TEST(HeadlessDeviceTest, AKeyWantedWhenNoneIsLeftEndsTheRun) {
  int exhausted = 0;
  HeadlessDevice device(ScriptKeys("a", "", {0, 0, 0}), [&] { ++exhausted; });
  Console console(device, 80, 25, 0x07, [] {});
  EXPECT_EQ(console.EditLine(), "a");
  EXPECT_EQ(console.EditLine(), "");
  for (int pick = 0; pick < 3; ++pick) EXPECT_EQ(console.WaitKey(), 13);
  EXPECT_EQ(exhausted, 0);
  device.ReadKey();
  EXPECT_EQ(exhausted, 1);
}

}  // namespace
}  // namespace rux
