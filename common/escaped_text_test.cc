/*
 * Checks both escape styles against fixed cases and random names, and defines the case list, the
 * control check and the name generator that other tests can share. The fixed cases pin exact
 * output; the random names test general rules, with HoldsControl here as the judge.
 */
#include "common/escaped_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/escaped_text_test.h"
#include "common/utf8.h"

namespace rux {

const std::vector<EscapeCase>& EscapeCases() {
  static const std::vector<EscapeCase> cases = {
      {"a plain name", "PCBTEXT.TXT", CharacterSet::Utf8, "PCBTEXT.TXT", "PCBTEXT.TXT"},
      {"blanks, quotes and backslashes need nothing", "C:\\it's a \"name\"", CharacterSet::Utf8,
       "C:\\it's a \"name\"", "C:\\it's a \"name\""},
      {"a clipboard set", "x\x1b]52;c;YQ==\ay", CharacterSet::Utf8, "x?]52;c;YQ==?y",
       "$'x\\e]52;c;YQ==\\ay'"},
      {"a forged line", "nofile\nruxd: wrote PCBTEXT.TXT fine", CharacterSet::EightBit,
       "nofile?ruxd: wrote PCBTEXT.TXT fine", "$'nofile\\nruxd: wrote PCBTEXT.TXT fine'"},
      {"the named escapes", "\b\t\v\f\r", CharacterSet::Utf8, "?????", "$'\\b\\t\\v\\f\\r'"},
      {"other C0 bytes and DEL in octal", "\x01\x1f\x7f", CharacterSet::Utf8, "???",
       "$'\\001\\037\\177'"},
      {"quote and backslash beside a control byte", "C:\\it's\x1b", CharacterSet::Utf8, "C:\\it's?",
       "$'C:\\\\it\\'s\\e'"},
      {"UTF-8 letters", "caf\xc3\xa9 \xe2\x82\xac", CharacterSet::Utf8, "caf\xc3\xa9 \xe2\x82\xac",
       "caf\xc3\xa9 \xe2\x82\xac"},
      {"a C1 character in UTF-8",
       "c1\xc2\x9b"
       "2J",
       CharacterSet::Utf8, "c1?2J", "$'c1\\302\\2332J'"},
      {"invalid UTF-8", "i\xff\xe2\x82", CharacterSet::Utf8, "i???", "$'i\\377\\342\\202'"},
      {"an 8-bit C1 byte",
       "c1\x9b"
       "2J",
       CharacterSet::EightBit, "c1?2J", "$'c1\\2332J'"},
      {"8-bit letters above 159", "caf\xe9", CharacterSet::EightBit, "caf\xe9", "caf\xe9"},
      {"UTF-8 read as 8-bit", "\xc4\x81\x1b", CharacterSet::EightBit, "\xc4??", "$'\xc4\\201\\e'"},
  };
  return cases;
}

// Repeats the control rules apart from the code under test, sharing only DecodeUtf8 with it, so a
// wrong range in Escaped shows up as a disagreement.
bool HoldsControl(std::string_view text, CharacterSet set) {
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    // Holds for both sets: in UTF-8, bytes below 128 occur only as characters of their own.
    if (byte < 32 || byte == 127) return true;
    if (set == CharacterSet::EightBit) {
      if (byte >= 128 && byte <= 159) return true;
      text.remove_prefix(1);
      continue;
    }
    const Utf8Character c = DecodeUtf8(text);
    if (!c.wellFormed || (c.ch >= 0x80 && c.ch <= 0x9F)) return true;
    text.remove_prefix(c.length);
  }
  return false;
}

std::vector<std::string> RandomNames() {
  // The fixed seed restarts on each call, so with the same standard library every caller gets the
  // same 300 names.
  std::mt19937 random(18);
  std::uniform_int_distribution<int> length(1, 12);
  // Zero is left out, so no name holds a NUL and a test can use NUL to separate names. The
  // distribution is over int because the standard does not allow character types there.
  std::uniform_int_distribution<int> byte(1, 255);
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    std::string name;
    for (int n = length(random); n > 0; --n) name += static_cast<char>(byte(random));
    names.push_back(name);
  }
  return names;
}

namespace {

TEST(EscapedTextTest, BothStylesInBothCharacterSets) {
  for (const EscapeCase& c : EscapeCases()) {
    // Names the case in a failure message, since the loop runs them all from the same lines.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Escaped(c.text, EscapeStyle::Masked, c.set), c.masked);
    EXPECT_EQ(Escaped(c.text, EscapeStyle::Shell, c.set), c.shell);
  }
}

// In both character sets neither style leaves a control; a name without
// one comes out as it is, and the shell form of one with a control is
// quoted whole.
TEST(EscapedTextTest, RandomNamesComeOutSafe) {
  for (CharacterSet set : {CharacterSet::Utf8, CharacterSet::EightBit}) {
    for (const std::string& name : RandomNames()) {
      const std::string masked = Escaped(name, EscapeStyle::Masked, set);
      const std::string shell = Escaped(name, EscapeStyle::Shell, set);
      // Escaping puts printable ASCII where a control was, so the bytes on either side cannot join
      // into a new sequence.
      EXPECT_FALSE(HoldsControl(masked, set)) << masked;
      EXPECT_FALSE(HoldsControl(shell, set)) << shell;
      if (HoldsControl(name, set)) {
        EXPECT_TRUE(shell.starts_with("$'") && shell.ends_with("'")) << shell;
      } else {
        EXPECT_EQ(masked, name);
        // Also covers names with quotes or backslashes but no control, which must stay unquoted.
        EXPECT_EQ(shell, name);
      }
    }
  }
}

TEST(EscapedTextTest, QuotedValueIsTheShellFormOnlyWhenNeeded) {
  EXPECT_EQ(QuotedValue("1-800"), "\"1-800\"");
  // The shell form replaces the double quotes and does not go inside them.
  EXPECT_EQ(QuotedValue("1\n2"), "$'1\\n2'");
}

}  // namespace
}  // namespace rux
