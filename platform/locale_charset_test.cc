/*
 * Switches the C runtime's locale between C and C.UTF-8 and expects LocaleIsUtf8 to follow each
 * time.
 */
#include "platform/locale_charset.h"

#include <gtest/gtest.h>

#include <clocale>

namespace rux {
namespace {

TEST(LocaleCharsetTest, TellsUtf8FromTheCLocale) {
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  EXPECT_FALSE(LocaleIsUtf8());
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
  EXPECT_TRUE(LocaleIsUtf8());
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace rux
