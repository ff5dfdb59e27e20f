/*
 * Checks CopyShort for sizes 0 to 260 from several source offsets, with 20 guard bytes on each
 * side of the target to show stray writes.
 */
#include "common/short_copy.h"

#include <gtest/gtest.h>

#include <string>

namespace rux {
namespace {

TEST(CopyShortTest, CopiesEverySizeAndTouchesNothingAround) {
  std::string source(300, '\0');
  // Neighbouring bytes differ, so a copy shifted by a few bytes shows.
  for (std::size_t at = 0; at < source.size(); ++at) source[at] = static_cast<char>('!' + at % 90);
  for (std::size_t count = 0; count <= 260; ++count) {
    for (std::size_t offset : {0, 1, 7, 15}) {
      std::string target(count + 40, '#');
      CopyShort(target.data() + 20, source.data() + offset, count);
      const std::string expected =
          std::string(20, '#') + source.substr(offset, count) + std::string(20, '#');
      ASSERT_EQ(target, expected) << count << " bytes from " << offset;
    }
  }
}

}  // namespace
}  // namespace rux
