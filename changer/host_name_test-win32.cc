#include "changer/host_name.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace rux {
namespace {

// The C runtime's locale has no say: Windows names are UTF-8 at the host
// layer, whatever code page the console or the locale has.
TEST(HostNameTest, CodePage437BytesAreUtf8OnWindows) {
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  struct Case {
    std::string cp437;
    std::string host;
  } cases[] = {
      // 0x94 o diaeresis, 0xE1 sharp s, 0xC9 a double corner, 0xFF the
      // no-break space.
      {"Gr\x94\xE1"
       "e",
       "Gr\xC3\xB6\xC3\x9F"
       "e"},
      {"disp\\\xC9\xFF", "disp\\\xE2\x95\x94\xC2\xA0"},
      {"plain\\DISP\\", "plain\\DISP\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostName(c.cp437), c.host) << c.cp437;
}

}  // namespace
}  // namespace rux
