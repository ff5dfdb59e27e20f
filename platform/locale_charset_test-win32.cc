#include "platform/locale_charset.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace rux {
namespace {

// The console's output code page decides, whatever the C runtime's locale.
TEST(LocaleCharsetTest, TheConsoleCodePageDecides) {
  // A console of our own when the test runs without one.
  const bool own = GetConsoleOutputCP() == 0 && AllocConsole();
  const UINT saved = GetConsoleOutputCP();
  if (saved == 0) GTEST_SKIP() << "no console to set the code page of";
  ASSERT_TRUE(SetConsoleOutputCP(CP_UTF8));
  EXPECT_TRUE(LocaleIsUtf8());
  EXPECT_TRUE(EnvironmentLocaleIsUtf8());
  ASSERT_TRUE(SetConsoleOutputCP(437));
  EXPECT_FALSE(LocaleIsUtf8());
  EXPECT_FALSE(EnvironmentLocaleIsUtf8());
  SetConsoleOutputCP(saved);
  if (own) FreeConsole();
}

}  // namespace
}  // namespace rux
