#include "changer/host_name.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace rux {
namespace {

// Runs with LC_ALL set to `locale`, then puts back the one before.
class InLocale {
 public:
  explicit InLocale(const char* locale) : before_(std::setlocale(LC_ALL, nullptr)) {
    ok_ = std::setlocale(LC_ALL, locale) != nullptr;
  }
  ~InLocale() { std::setlocale(LC_ALL, before_.c_str()); }
  InLocale(const InLocale&) = delete;
  InLocale& operator=(const InLocale&) = delete;
  bool ok() const { return ok_; }

 private:
  std::string before_;
  bool ok_ = false;
};

TEST(HostNameTest, CodePage437BytesInTheLocalesCharacterSet) {
  struct Case {
    const char* locale;
    std::string cp437;
    std::string host;
  } cases[] = {
      // 0x82 e acute, 0xC9 a double corner, 0xFF the no-break space.
      {"C.UTF-8", "board/caf\x82", "board/caf\xC3\xA9"},
      {"C.UTF-8", "disp\\\xC9\xFF", "disp\\\xE2\x95\x94\xC2\xA0"},
      {"C.UTF-8", "plain\\DISP\\", "plain\\DISP\\"},
      // A set without them keeps the bytes.
      {"C", "caf\x82", "caf\x82"},
      {"C", "ascii", "ascii"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.host);
    InLocale locale(c.locale);
    ASSERT_TRUE(locale.ok());
    EXPECT_EQ(HostName(c.cp437), c.host);
  }
}

}  // namespace
}  // namespace rux
