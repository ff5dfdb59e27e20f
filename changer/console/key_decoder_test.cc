/*
 * Feeds byte strings to KeyDecoder and compares the keys that come out, in order, with an expected
 * list. The table rows become named gtest parameters: the bytes of a row go through Decode and the
 * whole key list must match, so a lost, extra or reordered key fails the test. The split tests
 * mostly drive a decoder by hand, because they look at what Next, Waiting and Force answer between
 * pushes. They never sleep: calling Force stands for the end of the bare-Esc wait. The last table
 * checks how the length of that wait is read from text.
 */
#include "changer/console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "changer/console/key_test_support.h"

namespace rux {
namespace {

using namespace key_test;

// ---- sequences and control keys, the same in both character modes

struct SequenceCase {
  // Starts the gtest parameter name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* name;
  // A std::string, so that a row can hold a NUL byte; such a row must pass the length too, as
  // NulIgnored does, or the text would end at the NUL.
  std::string bytes;
  Keys keys;
};

// An xterm modifier is one plus the sum of Shift 1, Alt 2 and Ctrl 4: in "\x1b[1;7D", 7 - 1 = 6 is
// Alt and Ctrl, and the row expects 155, the same as for Alt alone. A typed "a" after a swallowed
// sequence shows where the swallowing must stop. A hex escape takes in every hex digit behind it,
// so "Ca" needs a literal of its own after "\x1b". The rows also run in 8-bit mode under the
// process's LC_CTYPE, so a byte above 127 fits here only if both modes give the same keys.
const SequenceCase SequenceCases[] = {
    // cursor keys in both cursor-key modes
    {"CsiUp", "\x1b[A", {X(72)}},
    {"CsiDown", "\x1b[B", {X(80)}},
    {"CsiRight", "\x1b[C", {X(77)}},
    {"CsiLeft", "\x1b[D", {X(75)}},
    {"Ss3Up", "\x1bOA", {X(72)}},
    {"Ss3Down", "\x1bOB", {X(80)}},
    {"Ss3Right", "\x1bOC", {X(77)}},
    {"Ss3Left", "\x1bOD", {X(75)}},
    // Home and End in every common form
    {"CsiHome", "\x1b[H", {X(71)}},
    {"CsiEnd", "\x1b[F", {X(79)}},
    {"Ss3Home", "\x1bOH", {X(71)}},
    {"Ss3End", "\x1bOF", {X(79)}},
    {"Vt220Home", "\x1b[1~", {X(71)}},
    {"Vt220End", "\x1b[4~", {X(79)}},
    {"RxvtHome", "\x1b[7~", {X(71)}},
    {"RxvtEnd", "\x1b[8~", {X(79)}},
    {"Insert", "\x1b[2~", {X(82)}},
    {"Delete", "\x1b[3~", {X(83)}},
    {"PageUp", "\x1b[5~", {X(73)}},
    {"PageDown", "\x1b[6~", {X(81)}},
    // function keys: SS3, vt220/rxvt tilde forms, the Linux console's
    {"Ss3F1", "\x1bOP", {X(59)}},
    {"Ss3F2", "\x1bOQ", {X(60)}},
    {"Ss3F3", "\x1bOR", {X(61)}},
    {"Ss3F4", "\x1bOS", {X(62)}},
    {"TildeF1", "\x1b[11~", {X(59)}},
    {"TildeF2", "\x1b[12~", {X(60)}},
    {"TildeF3", "\x1b[13~", {X(61)}},
    {"TildeF4", "\x1b[14~", {X(62)}},
    {"TildeF5", "\x1b[15~", {X(63)}},
    {"TildeF6", "\x1b[17~", {X(64)}},
    {"TildeF7", "\x1b[18~", {X(65)}},
    {"TildeF8", "\x1b[19~", {X(66)}},
    {"TildeF9", "\x1b[20~", {X(67)}},
    {"TildeF10", "\x1b[21~", {X(68)}},
    {"TildeF11", "\x1b[23~", {X(133)}},
    {"TildeF12", "\x1b[24~", {X(134)}},
    {"LinuxF1", "\x1b[[A", {X(59)}},
    {"LinuxF2", "\x1b[[B", {X(60)}},
    {"LinuxF3", "\x1b[[C", {X(61)}},
    {"LinuxF4", "\x1b[[D", {X(62)}},
    {"LinuxF5", "\x1b[[E", {X(63)}},
    // Ctrl and Alt give the PC's codes; Shift is ignored
    {"CtrlLeft", "\x1b[1;5D", {X(115)}},
    {"CtrlRight", "\x1b[1;5C", {X(116)}},
    {"AltLeft", "\x1b[1;3D", {X(155)}},
    {"AltRight", "\x1b[1;3C", {X(157)}},
    {"CtrlUp", "\x1b[1;5A", {X(141)}},
    {"AltDown", "\x1b[1;3B", {X(160)}},
    {"CtrlHome", "\x1b[1;5H", {X(119)}},
    {"AltEnd", "\x1b[1;3F", {X(159)}},
    {"CtrlAltLeftIsAlt", "\x1b[1;7D", {X(155)}},
    {"EscPrefixAltLeft", "\x1b\x1b[D", {X(155)}},
    {"ShiftUp", "\x1b[1;2A", {X(72)}},
    {"ShiftF1", "\x1b[1;2P", {X(59)}},
    {"CtrlF5", "\x1b[15;5~", {X(98)}},
    {"AltF12", "\x1b[24;3~", {X(140)}},
    {"CtrlPageUp", "\x1b[5;5~", {X(132)}},
    {"OldXtermCtrlLeft", "\x1bO5D", {X(115)}},
    {"OldXtermShiftF1", "\x1bO2P", {X(59)}},
    {"OldXtermShiftKeypadEnter", "\x1bO2Mab", {P(13), P('a'), P('b')}},
    {"OldXtermAltKeypadStar", "\x1bO3j", {P(27), P('*')}},
    {"OldXtermCtrlKeypadDigit", "\x1bO5q", {P('1')}},
    {"RxvtCtrlUp", "\x1bOa", {X(141)}},
    {"RxvtCtrlLeft", "\x1bOd", {X(115)}},
    {"RxvtCtrlRight", "\x1bOc", {X(116)}},
    {"RxvtShiftDown", "\x1b[b", {X(80)}},
    {"RxvtCtrlPageUp", "\x1b[5^", {X(132)}},
    {"RxvtCtrlF1", "\x1b[11^", {X(94)}},
    {"RxvtShiftPageDown", "\x1b[6$a", {X(81), P('a')}},
    {"RxvtCtrlShiftHome", "\x1b[7@", {X(119)}},
    {"RxvtAltCtrlLeft", "\x1b\x1bOd", {X(155)}},
    {"ShiftTabIsTab", "\x1b[Z", {P(9)}},
    // Alt that the terminal reports itself is the BIOS's extended code for
    // Alt and the key, or no key; Ctrl and Shift beside it change nothing
    {"CsiUAltDigit", "\x1b[57;3u", {X(128)}},
    {"CsiUAltDigitRowEnds",
     "\x1b[49;3u\x1b[48;3u\x1b[45;3u\x1b[61;3u",
     {X(120), X(129), X(130), X(131)}},
    {"CsiUAltLetterRowEnds",
     "\x1b[113;3u\x1b[112;3u\x1b[97;3u\x1b[108;3u\x1b[122;3u\x1b[109;3u",
     {X(16), X(25), X(30), X(38), X(44), X(50)}},
    {"CsiUAltShiftCapital", "\x1b[65;4u", {X(30)}},
    {"CsiUCtrlAltIsAlt", "\x1b[99;7u", {X(46)}},
    {"CodedKeyAlt", "\x1b[27;3;61~\x1b[27;8;120~", {X(131), X(45)}},
    {"AltWithoutABiosCodeIsDropped",
     "\x1b[44;3u\x1b[13;3u\x1b[27;3;59~\x1b[233;3u\x1b[9;3u\x1b[3;3u\x1b[127;3ua",
     {P('a')}},
    {"EscThenAnAltKey", "\x1b\x1b[57;3u", {P(27), X(128)}},
    {"EscThenACodedKey", "\x1b\x1b[57u", {P(27), P('9')}},
    // keypad in application mode
    {"KeypadEnter", "\x1bOM", {P(13)}},
    {"KeypadDigits", "\x1bOp\x1bOq\x1bOy", {P('0'), P('1'), P('9')}},
    {"KeypadSigns",
     "\x1bOk\x1bOm\x1bOj\x1bOo\x1bOl\x1bOn",
     {P('+'), P('-'), P('*'), P('/'), P(','), P('.')}},
    // control bytes
    {"Enter", "\r", {P(13)}},
    {"LineFeedIsEnter", "\n", {P(13)}},
    {"Tab", "\t", {P(9)}},
    {"CtrlC", "\x03", {Brk}},
    {"CtrlLetters", "\x01\x04\x06\x13\x1a", {P(1), P(4), P(6), P(19), P(26)}},
    {"CtrlBackslashToUnderscore", "\x1c\x1d\x1e\x1f", {P(28), P(29), P(30), P(31)}},
    {"Del", "\x7f", {P(8)}},
    {"CtrlH", "\x08", {P(8)}},
    {"NulIgnored", std::string("a\0b", 3), {P('a'), P('b')}},
    {"BareEsc", "\x1b", {P(27)}},
    {"EscThenLetter", "\x1bq", {P(27), P('q')}},
    {"EscThenCtrlA", "\x1b\x01", {P(27), P(1)}},
    {"EscThenDel", "\x1b\x7f", {P(27), P(8)}},
    {"AltCtrlCStillBreaks", "\x1b\x03", {P(27), Brk}},
    {"PlainText", "Ab 9~", {P('A'), P('b'), P(' '), P('9'), P('~')}},
    // complete sequences that mean nothing are swallowed whole
    {"UnknownTilde", "\x1b[99~a", {P('a')}},
    {"DeviceAttributes", "\x1b[?1;2ca", {P('a')}},
    {"CsiUWithoutItsCode", "\x1b[;5u\x1b[u\x1b[27;5~\x1b[27;5;~a", {P('a')}},
    {"CsiUWithItsCode", "\x1b[97;5u", {P(1)}},
    {"CsiUWithAnOverflowingCode", "\x1b[27745555555555555555u\x1b[12345678;5ua", {P('a')}},
    {"PrivateMarkers", "\x1b[?C\x1b[>A\x1b[=1~\x1b[<0;1;1Ma", {P('a')}},
    {"EraseDisplay", "\x1b[2Ja", {P('a')}},
    // (A-grave: code page 437 lacks it, and its bytes are no key in the
    // "C" locale of glibc, which is ASCII, nor of Windows, which is Latin-1.)
    {"MouseReportStartsTakeNothingAfterThem",
     "\x1b[1;2Mabc\x1b[M\xc3\x80!",
     {P('a'), P('b'), P('c'), P('!')}},
    {"KeypadBegin", "\x1b[Ea", {P('a')}},
    {"F13", "\x1b[25~a", {P('a')}},
    {"FocusIn", "\x1b[Ia", {P('a')}},
    {"IntermediateByte", "\x1b[ Ca", {P('a')}},
    {"MarkersInsideParameters",
     "\x1b[1:2u\x1b[:A\x1b[27;5:1;97~\x1b[211?55555=5480855=5480892ua",
     {P('a')}},
    {"TooManyParameters", "\x1b[1;;;;;;;;;;;;;;;;;1ua", {P('a')}},
    {"CodedKeyWithoutItsCode", "\x1b[27~\x1b[027;5~\x1b[27;5;~a", {P('a')}},
    {"CodedKeyWithLeadingZero", "\x1b[027;5;97~", {P(1)}},
    {"IntermediateCutByEsc",
     "\x1b[*\x1b"
     "Ca",
     {P(27), P('C'), P('a')}},
    {"CtrlCCutsASequence", "\x1b[1;\x03", {Brk}},
    {"Overlong", "\x1b[" + std::string(40, '1') + "~a", {P('a')}},
    {"LinuxPrefixWithoutAKey", "\x1b[[Z", {P('Z')}},
    {"Series", "\x1b[A\x1b[99~\x1bOP\r", {X(72), X(59), P(13)}},
};

// One run of a row: the character mode, and how its bytes are cut up (0 pushes them whole, 1 byte
// by byte).
struct SequenceParam {
  const SequenceCase* sequence;
  bool utf8;
  std::size_t piece;
};

// Crosses each row with both character modes and both ways of cutting, four runs a row, so a
// result that depends on where a read happened to end shows up as a failure of the byte-by-byte
// run alone.
std::vector<SequenceParam> SequenceParams() {
  std::vector<SequenceParam> params;
  // This must stay a reference: the address of the element is stored below, and the address of a
  // loop copy would dangle once the round ends. The table itself lives as long as the program.
  for (const SequenceCase& sequence : SequenceCases)
    for (const bool utf8 : {true, false})
      for (const std::size_t piece : {std::size_t{0}, std::size_t{1}})
        params.push_back({&sequence, utf8, piece});
  return params;
}

class SequenceTest : public testing::TestWithParam<SequenceParam> {};

TEST_P(SequenceTest, GivesPcKeys) {
  const SequenceParam& p = GetParam();
  EXPECT_EQ(Decode(p.sequence->bytes, p.utf8, NoErase, p.piece), p.sequence->keys);
}

INSTANTIATE_TEST_SUITE_P(Keys, SequenceTest, testing::ValuesIn(SequenceParams()),
                         [](const testing::TestParamInfo<SequenceParam>& info) {
                           // Gives names such as CsiUp_Utf8_Whole, so that a failure tells the
                           // row, the mode and the cutting without a look at the parameter.
                           return std::string(info.param.sequence->name) +
                                  (info.param.utf8 ? "_Utf8" : "_8bit") +
                                  (info.param.piece == 0 ? "_Whole" : "_ByteByByte");
                         });

// No Alt key, in either form and with any other modifier, is the extended
// key 13, which ends a pick as Enter does; each letter, digit, "-" and "="
// is exactly one extended key, the rest nothing.
TEST(KeyDecoderAlt, EveryAltKeyIsOneBiosCodeOrNothing) {
  // The 64 characters that have an Alt code. Capitals are listed beside small letters because a
  // terminal may report the shifted character, as in "\x1b[65;4u".
  const std::string biosKeys = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-=";
  for (int code = 0; code < 256; ++code) {
    // The modifier values with the Alt bit set: less one they are 2, 3, 6 and 7, which is Alt
    // alone, with Shift, with Ctrl and with both. With 256 codes and two forms this makes 2048
    // sequences, of which 64 * 4 * 2 = 512 must give a key.
    for (const int modifier : {3, 4, 7, 8}) {
      const std::string csiU =
          "\x1b[" + std::to_string(code) + ";" + std::to_string(modifier) + "u";
      // The two forms carry the same numbers in opposite order: code 57 with modifier 3 is
      // "\x1b[57;3u" in the first and "\x1b[27;3;57~" here.
      const std::string coded =
          "\x1b[27;" + std::to_string(modifier) + ";" + std::to_string(code) + "~";
      for (const std::string& bytes : {csiU, coded}) {
        const Keys keys = Decode(bytes);
        // The range check keeps the cast to char within ASCII; codes from 128 up, such as 233, are
        // characters without an Alt code and must give nothing.
        const bool bios =
            code > 0 && code < 128 && biosKeys.find(static_cast<char>(code)) != std::string::npos;
        // An ASSERT, not an EXPECT, because keys[0] is read below and an empty list has no such
        // element. The message leaves out the leading Esc, so that a failure does not send a live
        // sequence to the terminal that shows it.
        ASSERT_EQ(keys.size(), bios ? 1U : 0U) << bytes.substr(1);
        if (bios) {
          EXPECT_EQ(keys[0].kind, KeyEvent::Kind::Extended) << bytes.substr(1);
          EXPECT_NE(keys[0].code, 13) << bytes.substr(1);
        }
      }
    }
  }
}

// ---- the erase character

struct EraseCase {
  const char* name;
  // Passed on as the decoder's erase setting; an int, so that it can also hold "no erase
  // character" and values that are no ASCII code.
  int erase;
  std::string bytes;
  Keys keys;
};

// DEL and Ctrl-H give 8 whatever the setting, and a control character set as erase gives 8 as
// well: with 21, byte 0x15 becomes 8 while 0x17 stays 23. The setting must not take over Ctrl-C,
// NUL or a printable character, or the user could no longer break or type that letter.
const EraseCase EraseCases[] = {
    {"NoneStillTakesDelAndCtrlH", NoErase, "\x7f\x08\x15", {P(8), P(8), P(21)}},
    {"CtrlH", 8, "\x7f\x08", {P(8), P(8)}},
    {"Del", 127, "\x7f\x08", {P(8), P(8)}},
    {"CtrlU", 21, "\x15\x17", {P(8), P(23)}},
    {"CtrlAIsNoLongerWipe", 1, "\x01", {P(8)}},
    {"CtrlCStaysBreak", 3, "\x03", {Brk}},
    {"DisabledIsNotNul", 0, std::string("\0a", 2), {P('a')}},
    {"OutsideTheRange", 200, "\x15", {P(21)}},
    {"PrintableIsNotErase", 'x', "x", {P('x')}},
};

class EraseTest : public testing::TestWithParam<EraseCase> {};

TEST_P(EraseTest, IsBackspace) {
  const EraseCase& c = GetParam();
  EXPECT_EQ(Decode(c.bytes, true, c.erase), c.keys);
}

INSTANTIATE_TEST_SUITE_P(Erase, EraseTest, testing::ValuesIn(EraseCases),
                         [](const testing::TestParamInfo<EraseCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- split sequences and the bare-Esc wait

TEST(KeyDecoderSplit, ArrowInTwoPushesWaitsThenCompletes) {
  // Built directly, since the answers between two pushes matter here. The delay is only a number
  // that the decoder hands to its caller; nothing in this test waits for it.
  KeyDecoder decoder({true, NoErase, Delay});
  decoder.Push("\x1b[", 2);
  EXPECT_EQ(decoder.Next(), std::nullopt);
  EXPECT_TRUE(decoder.Waiting());
  decoder.Push("C", 1);
  EXPECT_EQ(decoder.Next(), X(77));
  // A decoder that still claimed to wait after a finished key would make its caller sit through
  // the delay and then force a key out of nothing.
  EXPECT_FALSE(decoder.Waiting());
  EXPECT_EQ(decoder.Next(), std::nullopt);
}

TEST(KeyDecoderSplit, ForcedLoneEscIsEscAndNothingIsLeft) {
  KeyDecoder decoder({true, NoErase, Delay});
  decoder.Push("\x1b", 1);
  EXPECT_EQ(decoder.Next(), std::nullopt);
  EXPECT_TRUE(decoder.Waiting());
  // Force returns the Esc itself; it does not merely release it for a later Next.
  EXPECT_EQ(decoder.Force(), P(27));
  EXPECT_FALSE(decoder.Waiting());
  EXPECT_EQ(decoder.Next(), std::nullopt);
  // The wait is over: a later arrow is an arrow, not the tail of that Esc.
  decoder.Push("\x1b[D", 3);
  EXPECT_EQ(decoder.Next(), X(75));
}

TEST(KeyDecoderSplit, ForcedCutSequenceIsEscThenItsText) {
  KeyDecoder decoder({true, NoErase, Delay});
  decoder.Push("\x1bO", 2);
  EXPECT_EQ(decoder.Next(), std::nullopt);
  // Force returns only the first key of the cut sequence. The "O" is left in the queue, so a
  // caller has to go on calling Next after Force until it gives nothing.
  EXPECT_EQ(decoder.Force(), P(27));
  EXPECT_EQ(decoder.Next(), P('O'));
  EXPECT_EQ(decoder.Next(), std::nullopt);
  EXPECT_FALSE(decoder.Waiting());
}

TEST(KeyDecoderSplit, NothingHeldMeansNothingToForce) {
  KeyDecoder decoder({true, NoErase, Delay});
  EXPECT_FALSE(decoder.Waiting());
  EXPECT_EQ(decoder.Force(), std::nullopt);
  decoder.Push("a", 1);
  // Force also hands out a key that needed no forcing, so a caller that skips Next does not lose
  // it.
  EXPECT_EQ(decoder.Force(), P('a'));
  EXPECT_FALSE(decoder.Waiting());
}

TEST(KeyDecoderSplit, CharacterSplitAcrossPushesWaits) {
  KeyDecoder decoder({true, NoErase, Delay});
  decoder.Push("\xc3", 1);
  EXPECT_EQ(decoder.Next(), std::nullopt);
  // Waiting covers a character that lacks bytes as well as an open sequence. Here 0xC3 brings the
  // bits 3 and 0xA9 the bits 0x29, together 3 * 64 + 41 = 233, e-acute, which is 130 in code page
  // 437.
  EXPECT_TRUE(decoder.Waiting());
  decoder.Push("\xa9", 1);
  EXPECT_EQ(decoder.Next(), P(130));
}

TEST(KeyDecoderSplit, KeysQueuedBehindAnAltLetterKeepTheirOrder) {
  KeyDecoder decoder({true, NoErase, Delay});
  // One push holds four keys. Esc and "x" come out of a single step as two keys, so what follows
  // must line up behind both.
  decoder.Push("\x1bx\x1b[A\x03", 6);
  EXPECT_EQ(decoder.Next(), P(27));
  EXPECT_EQ(decoder.Next(), P('x'));
  EXPECT_EQ(decoder.Next(), X(72));
  EXPECT_EQ(decoder.Next(), Brk);
  EXPECT_EQ(decoder.Next(), std::nullopt);
}

TEST(KeyDecoderSplit, LongPasteKeepsEveryKey) {
  std::string bytes;
  Keys expected;
  for (int i = 0; i < 400; ++i) {
    // Four bytes and two keys a round: 1600 bytes in and 800 keys out.
    bytes += "x\x1b[C";
    expected.push_back(P('x'));
    expected.push_back(X(77));
  }
  EXPECT_EQ(Decode(bytes), expected);
}

// Characters of two and three bytes after Alt-] and a long run of text,
// starting at three offsets: each still comes whole.
TEST(KeyDecoderSplit, CharactersAfterALongRunComeWhole) {
  // With the two bytes of Alt-] in front, the first e-acute starts at offset 253, 254 or 255.
  // Offset 256 therefore falls inside the full block, between the two characters, or inside the
  // e-acute.
  for (const std::size_t filler : {251, 252, 253}) {
    std::string bytes = "\x1b]" + std::string(filler, 'x');
    Keys expected = {P(27), P(']')};
    expected.insert(expected.end(), filler, P('x'));
    for (int i = 0; i < 4; ++i) {
      bytes += "\xc3\xa9\xe2\x96\x88";  // é and the full block
      expected.push_back(P(0x82));
      expected.push_back(P(0xDB));
    }
    EXPECT_EQ(Decode(bytes), expected) << filler << " bytes before the characters";
  }
}

// Alt-] is also how a terminal's string report starts ("ESC ]"), which is
// never asked for here: it is Esc and "]", and no key typed after it is lost.
TEST(KeyDecoderSplit, AltBracketDoesNotSwallowWhatFollows) {
  // The parentheses around the list are needed: the preprocessor would otherwise split the macro's
  // arguments at the commas within the braces.
  EXPECT_EQ(Decode("\x1b]ab"), (Keys{P(27), P(']'), P('a'), P('b')}));
  Keys expected = {P(27), P(']')};
  expected.insert(expected.end(), 300, P('x'));
  expected.push_back(X(77));
  EXPECT_EQ(Decode("\x1b]" + std::string(300, 'x') + "\x1b[C"), expected);
}

// ---- typed characters in a UTF-8 locale

struct CharacterCase {
  const char* name;
  std::string bytes;
  Keys keys;
};

// Code page 437 also has glyphs at the control codes, such as the note at 13 and the left arrow at
// 27. Typed as characters they must give nothing, hence the empty lists, since their codes would
// act as Enter or Esc. The house is kept as 127, whereas the byte 0x7f gives 8. In
// C1AsUtf8IsNotCsi the two bytes make U+009B, the one-byte form of "Esc [": taken as such it would
// turn the "A" into cursor up.
const CharacterCase Utf8Cases[] = {
    {"EAcute", "\xc3\xa9z", {P(130), P('z')}},
    {"ECaronNotInTheCodePage", "\xc4\x9bz", {P('z')}},
    {"DStrokeNotInTheCodePage", "\xc4\x90z", {P('z')}},
    {"EuroNotInTheCodePage", "\xe2\x82\xacz", {P('z')}},
    {"LightShade", "\xe2\x96\x91", {P(176)}},
    {"Square", "\xe2\x96\xa0", {P(254)}},
    {"NoBreakSpace", "\xc2\xa0", {P(255)}},
    {"HouseIs127", "\xe2\x8c\x82", {P(127)}},
    {"NoteGlyphIsNotEnter", "\xe2\x99\xaa", {}},
    {"InverseBulletIsNotBackspace", "\xe2\x97\x98", {}},
    {"LeftArrowGlyphIsNotEsc", "\xe2\x86\x90", {}},
    {"NulGlyphIsNotNul", "\xe2\x90\x80z", {P('z')}},
    {"InvalidByte", "\xff\x1b[C", {X(77)}},
    {"LoneContinuation", "\x80z", {P('z')}},
    {"C1AsUtf8IsNotCsi",
     "\xc2\x9b"
     "Az",
     {P('A'), P('z')}},
    {"AltEAcute", "\x1b\xc3\xa9", {P(27), P(130)}},
};

class Utf8Test : public testing::TestWithParam<CharacterCase> {};

TEST_P(Utf8Test, TakesCodePageCharacters) {
  const CharacterCase& c = GetParam();
  // Byte by byte, each character passes through its incomplete state, which must neither yield a
  // key nor spoil the next one.
  for (const std::size_t piece : {std::size_t{0}, std::size_t{1}})
    EXPECT_EQ(Decode(c.bytes, true, NoErase, piece), c.keys) << "piece " << piece;
}

INSTANTIATE_TEST_SUITE_P(Utf8, Utf8Test, testing::ValuesIn(Utf8Cases),
                         [](const testing::TestParamInfo<CharacterCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- ESCDELAY

struct DelayCase {
  const char* name;
  // Null stands for a variable that is not set, which is distinct from one set to an empty text.
  const char* value;
  int delay;
};

// Values out of range fall back to 100 and are not clamped: 10001 gives 100, not 10000. Signs,
// spaces and units are refused too, though strtol would read 5 from "+5", " 5" and "5ms". The 20
// digits of Huge exceed 64 bits, so the parser must not let them wrap into the valid range.
const DelayCase DelayCases[] = {
    {"Unset", nullptr, 100},    {"Empty", "", 100},          {"Zero", "0", 0},
    {"Short", "25", 25},        {"Maximum", "10000", 10000}, {"AboveMaximum", "10001", 100},
    {"LeadingZeros", "007", 7}, {"Negative", "-5", 100},     {"Plus", "+5", 100},
    {"Space", " 5", 100},       {"Unit", "5ms", 100},        {"Huge", "99999999999999999999", 100},
};

class DelayTest : public testing::TestWithParam<DelayCase> {};

TEST_P(DelayTest, FromEnvironment) {
  // The text is passed in as an argument, so the test neither reads nor changes the environment of
  // the process.
  EXPECT_EQ(EscapeDelayFromEnvironment(GetParam().value), GetParam().delay);
}

INSTANTIATE_TEST_SUITE_P(EscDelay, DelayTest, testing::ValuesIn(DelayCases),
                         [](const testing::TestParamInfo<DelayCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace rux
