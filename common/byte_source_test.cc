#include "common/byte_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>

#include "common/string_source.h"

namespace rux {
namespace {

// Reads of any size up to more than a block, the source handing over fewer
// bytes than asked for as a pipe may.
constexpr std::size_t LoadSizes[] = {1, 15, 16, 17, 127, 128, 129, 300};

// Bytes in which the stops, other controls, DEL and bytes above 127 are
// common.
std::string RandomBytes(std::mt19937& random, std::size_t size) {
  static constexpr char Alphabet[] = {'a', ' ', 13, 10, 26, 0, 9, 127, '\x80', '\xC3', '\xFF'};
  std::string bytes(size, 'a');
  for (char& c : bytes) c = Alphabet[random() % sizeof Alphabet];
  return bytes;
}

// What the searches must find, byte by byte.
std::size_t FirstStop(std::string_view window, bool lfStops) {
  for (std::size_t at = 0; at < window.size(); ++at) {
    if (window[at] == 13 || window[at] == 26 || (lfStops && window[at] == 10)) return at;
  }
  return window.size();
}

TEST(ByteSourceTest, StopSearchesAgreeWithByteByByteOverReadsOfAnySize) {
  std::mt19937 random(2024);
  for (const std::size_t loadSize : LoadSizes) {
    for (int round = 0; round < 50; ++round) {
      const std::string bytes = RandomBytes(random, 700);
      StringSource source(bytes, loadSize);
      std::size_t consumed = 0;
      for (std::string_view window = source.Window(); !window.empty(); window = source.Window()) {
        ASSERT_LE(window.size(), FileBufferSize);
        ASSERT_EQ(window, std::string_view(bytes).substr(consumed, window.size()));
        const bool lfStops = random() % 2 == 1;
        const std::size_t stop = lfStops ? source.LineStopInWindow() : source.StopInWindow();
        ASSERT_EQ(stop, FirstStop(window, lfStops))
            << "load " << loadSize << ", at " << consumed << ", LF " << lfStops;
        // On past the stop, or by a part of the window.
        const std::size_t step = std::min(window.size(), stop + 1 + random() % 3);
        source.Consume(step);
        consumed += step;
      }
      EXPECT_EQ(consumed, bytes.size());
    }
  }
}

// Looks ahead of any length at any place, between reads of any size: each
// shows the next bytes, at most a block of them and fewer only at the end,
// and none is lost or doubled for the reading after.
TEST(ByteSourceTest, LookaheadShowsTheNextBytesAndLosesNone) {
  std::mt19937 random(1987);
  for (const std::size_t loadSize : LoadSizes) {
    for (int round = 0; round < 50; ++round) {
      const std::string bytes = RandomBytes(random, 500);
      StringSource source(bytes, loadSize);
      std::string read;
      while (read.size() < bytes.size()) {
        const std::size_t count = random() % (FileBufferSize + 40);
        ASSERT_EQ(source.Lookahead(count),
                  std::string_view(bytes).substr(read.size(), std::min(count, FileBufferSize)))
            << "load " << loadSize << ", at " << read.size() << ", count " << count;
        const std::string_view window = source.Window();
        ASSERT_FALSE(window.empty());
        const std::size_t step = 1 + random() % window.size();
        read.append(window.substr(0, step));
        source.Consume(step);
      }
      EXPECT_EQ(read, bytes);
      EXPECT_EQ(source.Lookahead(3), "");
      EXPECT_EQ(source.Peek(), -1);
    }
  }
}

}  // namespace
}  // namespace rux
