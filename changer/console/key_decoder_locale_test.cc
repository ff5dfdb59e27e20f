// The key decoder in the host's own 8-bit locales, which localedef builds.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "changer/console/key_decoder.h"
#include "changer/console/key_test_support.h"
#include "platform/host_variable.h"
#include "platform/scratch_directory.h"

namespace rux {
namespace {

using namespace key_test;

// ---- typed characters in 8-bit locales

// Builds the 8-bit locales the tests need in a scratch directory, so that
// they do not depend on which locales the host has installed.
class EightBitTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = std::make_unique<ScratchDirectory>();
    directory_ = scratch_->path();
    ASSERT_FALSE(directory_.empty());
    for (const char* locale : {"en_US ISO-8859-1 latin1", "cs_CZ ISO-8859-2 latin2"}) {
      char input[16], charmap[16], name[16];
      ASSERT_EQ(std::sscanf(locale, "%15s %15s %15s", input, charmap, name), 3);
      const std::string command = std::string("localedef -i ") + input + " -f " + charmap + " " +
                                  directory_ + "/" + name + " >/dev/null 2>&1";
      // localedef warns (exit code 1) about entries that the charmap lacks
      // and still writes the locale.
      const int status = std::system(command.c_str());
      ASSERT_TRUE(std::filesystem::exists(directory_ + "/" + name + "/LC_CTYPE"))
          << command << ": " << status;
    }
  }
  static void TearDownTestSuite() { scratch_.reset(); }

  void TearDown() override { std::setlocale(LC_CTYPE, "C"); }

  // Makes `name` the character set of the process ("C" or one built
  // above). setlocale, unlike newlocale, frees its copy of LOCPATH.
  void UseCharacterSet(const char* name) {
    SetHostVariable("LOCPATH", directory_);
    const char* set = std::setlocale(LC_CTYPE, name);
    UnsetHostVariable("LOCPATH");
    ASSERT_NE(set, nullptr) << name;
  }

  static std::unique_ptr<ScratchDirectory> scratch_;
  static std::string directory_;
};

std::unique_ptr<ScratchDirectory> EightBitTest::scratch_;
std::string EightBitTest::directory_;

struct EightBitCase {
  const char* locale;
  const char* name;
  std::string bytes;
  Keys keys;
};

// UTF-8 bytes typed where the locale is 8-bit are taken byte by byte as the
// locale reads them; no byte may swallow the arrow or the Enter behind it.
const EightBitCase EightBitCases[] = {
    {"C", "EAcuteUtf8", "\xc3\xa9\x1b[C", {X(77)}},
    {"C", "ECaronUtf8", "\xc4\x9b\x1b[C", {X(77)}},
    {"C", "DStrokeUtf8", "\xc4\x90\r", {P(13)}},
    {"C", "EuroUtf8", "\xe2\x82\xac\x1b[D", {X(75)}},
    {"C", "HighByteIsNeverBreak", "\xe9\x83\x03", {Brk}},
    // a CSI u key's code is a Unicode character, whatever the locale
    {"C", "CodedKeyIsUnicode", "\x1b[233u\x1b[27;1;8364~\x1b[9617u", {P(130), P(176)}},
    {"latin1", "EAcute", "\xe9z", {P(130), P('z')}},
    {"latin1", "EAcuteUtf8", "\xc3\xa9z", {P('z')}},
    {"latin1", "ECaronUtf8", "\xc4\x9b\x1b[C", {P(142), X(77)}},
    {"latin1", "DStrokeUtf8", "\xc4\x90\r", {P(142), P(13)}},
    {"latin1", "EuroUtf8", "\xe2\x82\xac\x1b[D", {P(131), P(170), X(75)}},
    {"latin1", "NoBreakSpace", "\xa0", {P(255)}},
    {"latin1", "AltEAcute", "\x1b\xe9", {P(27), P(130)}},
    {"latin2", "EAcute", "\xe9z", {P(130), P('z')}},
    {"latin2", "ECaronNotInTheCodePage", "\xecz", {P('z')}},
    {"latin2", "DStrokeNotInTheCodePage", "\xd0z", {P('z')}},
    {"latin2", "ADiaeresis", "\xc4", {P(142)}},
};

class EightBitCharacterTest : public EightBitTest,
                              public testing::WithParamInterface<EightBitCase> {};

TEST_P(EightBitCharacterTest, TakesTheLocalesCharacters) {
  const EightBitCase& c = GetParam();
  UseCharacterSet(c.locale);
  for (const std::size_t piece : {std::size_t{0}, std::size_t{1}})
    EXPECT_EQ(Decode(c.bytes, false, NoErase, piece), c.keys) << "piece " << piece;
}

INSTANTIATE_TEST_SUITE_P(EightBit, EightBitCharacterTest, testing::ValuesIn(EightBitCases),
                         [](const testing::TestParamInfo<EightBitCase>& info) {
                           return std::string(info.param.locale) + "_" + info.param.name;
                         });

}  // namespace
}  // namespace rux
