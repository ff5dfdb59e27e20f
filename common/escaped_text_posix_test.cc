#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/escaped_text.h"
#include "common/escaped_text_test.h"
#include "platform/scratch_directory.h"

// The shell form is written for a POSIX shell: bash reads it back.

namespace rux {
namespace {

// What bash writes when it runs `script`, byte for byte.
std::string BashOutput(const ScratchDirectory& scratch, const std::string& script) {
  scratch.Write("script", script);
  const std::string command =
      "LC_ALL=C bash " + scratch.Join("script") + " > " + scratch.Join("output");
  if (std::system(command.c_str()) == -1) return "(bash could not be started)";
  return scratch.Read("output");
}

// A shell form pasted back into bash names the very same bytes.
TEST(EscapedTextTest, TheShellFormReadsBackAsTheText) {
  ScratchDirectory scratch;
  ASSERT_FALSE(scratch.path().empty());
  for (const EscapeCase& c : EscapeCases()) {
    if (c.shell == c.text) continue;
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BashOutput(scratch, "printf %s " + c.shell + "\n"), c.text);
  }
}

// Random names in both character sets: bash reads every shell form of one
// with a control back as the name.
TEST(EscapedTextTest, RandomNamesReadBack) {
  ScratchDirectory scratch;
  ASSERT_FALSE(scratch.path().empty());
  for (CharacterSet set : {CharacterSet::Utf8, CharacterSet::EightBit}) {
    std::string script;
    std::string expected;
    for (const std::string& name : RandomNames()) {
      if (!HoldsControl(name, set)) continue;
      script += "printf '%s\\0' " + Escaped(name, EscapeStyle::Shell, set) + "\n";
      expected += name + '\0';
    }
    EXPECT_EQ(BashOutput(scratch, script), expected);
  }
}

}  // namespace
}  // namespace rux
