/*
 * Checks that the locale in force and the one the environment names are judged separately, by
 * switching each between C and C.UTF-8.
 */
#include "platform/locale_charset.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace rux {
namespace {

TEST(LocaleCharsetTest, TellsUtf8FromTheCLocale) {
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  EXPECT_FALSE(LocaleIsUtf8());
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
  EXPECT_TRUE(LocaleIsUtf8());
  std::setlocale(LC_ALL, "C");
}

TEST(LocaleCharsetTest, TheEnvironmentsLocaleIsReadWithoutPuttingItInForce) {
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  const char* before = std::getenv("LC_ALL");
  // Copied because a later setenv may invalidate the pointer that getenv returned.
  const std::string saved = before != nullptr ? before : "";
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_TRUE(EnvironmentLocaleIsUtf8());
  EXPECT_FALSE(LocaleIsUtf8()) << "the C locale stays in force";
  setenv("LC_ALL", "C", 1);
  EXPECT_FALSE(EnvironmentLocaleIsUtf8());
  // newlocale fails for an unknown name, which counts as not UTF-8.
  setenv("LC_ALL", "no-such-locale", 1);
  EXPECT_FALSE(EnvironmentLocaleIsUtf8());
  if (before != nullptr) {
    setenv("LC_ALL", saved.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace rux
