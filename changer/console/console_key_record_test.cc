#include "changer/console/console_key_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "changer/console/key_test_support.h"

namespace rux {
namespace {

using namespace key_test;

// Virtual-key codes and scan codes as a PC keyboard under Windows reports them.
constexpr std::uint16_t VkShift = 0x10;
constexpr std::uint16_t VkAlt = 0x12;
constexpr std::uint16_t VkNumpad7 = 0x67;
constexpr std::uint16_t VkHome = 0x24;

ConsoleKeyRecord Typed(char16_t character, std::uint16_t scan = 30) {
  ConsoleKeyRecord record;
  record.virtualKey = 'A';
  record.scanCode = scan;
  record.character = character;
  return record;
}

ConsoleKeyRecord Key(std::uint16_t scan) {
  ConsoleKeyRecord record;
  record.scanCode = scan;
  return record;
}

ConsoleKeyRecord WithCtrl(ConsoleKeyRecord record) {
  record.ctrl = true;
  return record;
}

ConsoleKeyRecord WithAlt(ConsoleKeyRecord record) {
  record.alt = true;
  return record;
}

ConsoleKeyRecord Released(ConsoleKeyRecord record) {
  record.down = false;
  return record;
}

struct RecordCase {
  const char* name;
  ConsoleKeyRecord record;
  std::optional<KeyEvent> key;
};

const RecordCase RecordCases[] = {
    // typed characters: the code page's codes, the control keys as theirs
    {"Letter", Typed(u'a'), P('a')},
    {"EAcute", Typed(u'\u00E9'), P(130)},
    {"FullBlock", Typed(u'\u2588'), P(219)},
    {"NoBreakSpace", Typed(u'\u00A0'), P(255)},
    {"EuroNotInTheCodePage", Typed(u'\u20AC'), std::nullopt},
    {"NoteGlyphIsNotEnter", Typed(u'\u266A'), std::nullopt},
    {"HalfOfASurrogatePair", Typed(u'\xD83D'), std::nullopt},
    {"Esc", Typed(27, 1), P(27)},
    {"Enter", Typed(13, 28), P(13)},
    {"CtrlEnterIsEnter", WithCtrl(Typed(10, 28)), P(13)},
    {"Backspace", Typed(8, 14), P(8)},
    {"CtrlBackspaceIsBackspace", WithCtrl(Typed(127, 14)), P(8)},
    {"Tab", Typed(9, 15), P(9)},
    {"CtrlLetter", WithCtrl(Typed(1, 30)), P(1)},
    {"CtrlCIsBreak", WithCtrl(Typed(3, 46)), Brk},
    {"CtrlBreak", WithCtrl({true, VirtualKeyCancel, 70, 0, false, false}), Brk},
    {"CtrlTwoTypesNul", WithCtrl({true, '2', 3, 0, false, false}), std::nullopt},
    // the keypad with Num Lock off, and its 5, which is no key
    {"KeypadHome", Key(71), X(71)},
    {"KeypadDelete", Key(83), X(83)},
    {"KeypadFive", Key(76), std::nullopt},
    {"KeypadDigit", {true, VkNumpad7, 71, u'7', false, false}, P('7')},
    // wine's console leaves Esc's character out
    {"EscWithoutItsCharacter", {true, 27, 1, 0, false, false}, P(27)},
    {"EnterWithoutItsCharacter", {true, 13, 28, 0, false, false}, P(13)},
    // Alt with a letter, a digit, "-" or "=" is the BIOS's code, any other
    // key with Alt none; AltGr (Ctrl and Alt) types its character
    {"AltLetter", WithAlt(Typed(u'a', 30)), X(30)},
    {"AltCapital", WithAlt(Typed(u'Q', 16)), X(16)},
    {"AltDigit", WithAlt(Typed(u'9', 10)), X(128)},
    {"AltMinus", WithAlt(Typed(u'-', 12)), X(130)},
    {"AltEquals", WithAlt(Typed(u'=', 13)), X(131)},
    {"AltComma", WithAlt(Typed(u',', 51)), std::nullopt},
    {"AltEnter", WithAlt(Typed(13, 28)), std::nullopt},
    {"AltEAcute", WithAlt(Typed(u'\u00E9', 3)), std::nullopt},
    {"AltGr", WithCtrl(WithAlt(Typed(u'@', 16))), P('@')},
    {"CtrlAltLetterTypingNothing", WithCtrl(WithAlt({true, 'C', 46, 0, false, false})), X(46)},
    // Alt and a number on the keypad: nothing until Alt is let go, then the
    // character of that number
    {"AltKeypadDigit", WithAlt({true, VkNumpad7, 71, 0, false, false}), std::nullopt},
    {"AltKeypadDigitTyping", WithAlt({true, VkNumpad7, 71, u'7', false, false}), std::nullopt},
    {"AltReleasedWithItsCharacter", {false, VkAlt, 56, u'\u2588', false, false}, P(219)},
    {"AltReleasedAlone", {false, VkAlt, 56, 0, false, false}, std::nullopt},
    {"AltHome", WithAlt({true, VkHome, 71, 0, false, false}), X(151)},
    {"AltEsc", WithAlt({true, 27, 1, 0, false, false}), std::nullopt},
    // releases and keys alone
    {"LetterReleased", Released(Typed(u'a')), std::nullopt},
    {"ArrowReleased", Released(Key(72)), std::nullopt},
    {"ShiftAlone", {true, VkShift, 42, 0, false, false}, std::nullopt},
    {"UnknownScanCode", Key(100), std::nullopt},
};

class RecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordTest, GivesThePcKey) { EXPECT_EQ(ConsoleKey(GetParam().record), GetParam().key); }

INSTANTIATE_TEST_SUITE_P(Records, RecordTest, testing::ValuesIn(RecordCases),
                         [](const testing::TestParamInfo<RecordCase>& info) {
                           return std::string(info.param.name);
                         });

// Every extended key with every modifier gives what the terminal's decoder
// gives for xterm's sequence of that key, so that ruxtint reads the same
// keys on both hosts.
TEST(ConsoleKeyAgreement, ExtendedKeysAreTheDecodersKeys) {
  struct Extended {
    std::uint16_t scan;
    std::string sequence;  // xterm's, "%" where the modifier parameter goes
  };
  const Extended keys[] = {
      {72, "\x1b[1;%A"},  {80, "\x1b[1;%B"},  {77, "\x1b[1;%C"},  {75, "\x1b[1;%D"},
      {71, "\x1b[1;%H"},  {79, "\x1b[1;%F"},  {82, "\x1b[2;%~"},  {83, "\x1b[3;%~"},
      {73, "\x1b[5;%~"},  {81, "\x1b[6;%~"},  {59, "\x1b[1;%P"},  {60, "\x1b[1;%Q"},
      {61, "\x1b[1;%R"},  {62, "\x1b[1;%S"},  {63, "\x1b[15;%~"}, {64, "\x1b[17;%~"},
      {65, "\x1b[18;%~"}, {66, "\x1b[19;%~"}, {67, "\x1b[20;%~"}, {68, "\x1b[21;%~"},
      {87, "\x1b[23;%~"}, {88, "\x1b[24;%~"},
  };
  struct Modifiers {
    bool shift, ctrl, alt;
  };
  for (const Extended& key : keys) {
    for (const Modifiers m : {Modifiers{false, false, false}, Modifiers{true, false, false},
                              Modifiers{false, true, false}, Modifiers{false, false, true},
                              Modifiers{false, true, true}, Modifiers{true, true, true}}) {
      const int parameter = 1 + (m.shift ? 1 : 0) + (m.alt ? 2 : 0) + (m.ctrl ? 4 : 0);
      std::string sequence = key.sequence;
      sequence.replace(sequence.find('%'), 1, std::to_string(parameter));
      ConsoleKeyRecord record = Key(key.scan);
      record.ctrl = m.ctrl;
      record.alt = m.alt;
      const Keys decoded = Decode(sequence);
      ASSERT_EQ(decoded.size(), 1U) << sequence.substr(1);
      EXPECT_EQ(ConsoleKey(record), decoded[0])
          << "scan " << key.scan << ", " << sequence.substr(1);
    }
  }
}

// Alt with each ASCII character is the decoder's key for the terminal's own
// report of it ("CSI code ; 3 u"), or nothing as there.
TEST(ConsoleKeyAgreement, AltCharactersAreTheDecodersKeys) {
  for (char16_t character = 32; character < 127; ++character) {
    const Keys decoded = Decode("\x1b[" + std::to_string(int{character}) + ";3u");
    const std::optional<KeyEvent> key = ConsoleKey(WithAlt(Typed(character)));
    ASSERT_LE(decoded.size(), 1U);
    if (decoded.empty()) {
      EXPECT_EQ(key, std::nullopt) << int{character};
    } else {
      EXPECT_EQ(key, decoded[0]) << int{character};
    }
  }
}

// Typed characters, controls among them, are the decoder's keys for the
// same character in UTF-8.
TEST(ConsoleKeyAgreement, TypedCharactersAreTheDecodersKeys) {
  for (char32_t character = 1; character < 0x2600; ++character) {
    if (character == 27 || (character >= 0xD800 && character <= 0xDFFF)) continue;  // Esc waits
    std::string utf8;
    if (character < 0x80) {
      utf8 = std::string(1, static_cast<char>(character));
    } else if (character < 0x800) {
      utf8 = {static_cast<char>(0xC0 | (character >> 6)),
              static_cast<char>(0x80 | (character & 0x3F))};
    } else {
      utf8 = {static_cast<char>(0xE0 | (character >> 12)),
              static_cast<char>(0x80 | ((character >> 6) & 0x3F)),
              static_cast<char>(0x80 | (character & 0x3F))};
    }
    const Keys decoded = Decode(utf8);
    const std::optional<KeyEvent> key = ConsoleKey(Typed(static_cast<char16_t>(character)));
    ASSERT_LE(decoded.size(), 1U) << static_cast<int>(character);
    EXPECT_EQ(key, decoded.empty() ? std::nullopt : std::optional<KeyEvent>(decoded[0]))
        << static_cast<int>(character);
  }
}

}  // namespace
}  // namespace rux
