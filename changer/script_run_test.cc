/*
 * Checks the parsing of colours, then plays the keys built by ScriptKeys through a HeadlessDevice
 * into a real Console. The picker and the line editor read those keys as they would typed ones, so
 * a wrong count of keys shows as a wrong colour or a script that runs out. The character decoding
 * of AnswerBytes is not tested here.
 */
#include "changer/script_run.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "changer/colour_picker.h"
#include "changer/console/console.h"
#include "changer/console/scripted_device.h"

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

// "1,2" and "1,2,3,4" fail on the count; "1,,3" and "1,2,pink" have three items and fail on one
// that is no colour.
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

// The keys of a script pick, over the real picker, the colours asked for.
TEST(ScriptKeysTest, PicksTheColoursAskedFor) {
  // {0, 0, 0} needs no arrow at all. {15, 14, 13} comes out right only if the caret is back on
  // block 0 for each pick.
  for (const std::array<std::uint8_t, 3>& colours :
       {std::array<std::uint8_t, 3>{0, 0, 0}, {1, 15, 0}, {7, 8, 9}, {15, 14, 13}}) {
    SCOPED_TRACE(std::to_string(colours[0]) + "," + std::to_string(colours[1]) + "," +
                 std::to_string(colours[2]));
    std::deque<AnswerKeys> keys = ScriptKeys("", "", colours);
    // Leave the two prompts' answers out: the picker comes first here.
    keys.erase(keys.begin(), keys.begin() + 2);
    // Throwing keeps a picker that wants more keys than the script holds from going on with Break
    // events.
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
  // This callback returns, so ReadKey goes on to its Break event and the calls can be counted.
  HeadlessDevice device(ScriptKeys("a", "", {0, 0, 0}), [&] { ++exhausted; });
  Console console(device, 80, 25, 0x07, [] {});
  EXPECT_EQ(console.EditLine(), "a");
  EXPECT_EQ(console.EditLine(), "");
  // Colour 0 takes no arrow, so each pick is a lone Enter, 13.
  for (int pick = 0; pick < 3; ++pick) EXPECT_EQ(console.WaitKey(), 13);
  EXPECT_EQ(exhausted, 0);
  // The six keys of the script are used up by now: a, five times Enter.
  device.ReadKey();
  EXPECT_EQ(exhausted, 1);
}

}  // namespace
}  // namespace rux
