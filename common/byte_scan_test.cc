#include "common/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "common/string_source.h"

namespace rux {
namespace {

// Bytes in which stops, other controls, DEL and (unless `ascii`) bytes
// above 127 are common.
std::string RandomBytes(std::mt19937& random, std::size_t size, bool ascii = false) {
  static constexpr char Alphabet[] = {'a', ' ', 13, 10, 26, 0, 9, 127, '\x80', '\xC3', '\xFF'};
  const std::size_t letters = ascii ? 8 : sizeof Alphabet;
  std::string bytes(size, 'a');
  for (char& c : bytes) c = Alphabet[random() % letters];
  return bytes;
}

TEST(NotableBytesTest, MarksStopsAndHighBytesAtEveryOffsetOfEverySize) {
  std::mt19937 random(1987);
  // One object for all, as a source keeps it: each marking replaces the last,
  // and ASCII rounds follow others.
  NotableBytes notable;
  // Whole loads both ways where the machine has the wide vectors.
  for (const bool wide : {false, true}) {
    if (NotableBytes::UseWideLanes(wide) != wide) continue;
    SCOPED_TRACE(wide ? "wide lanes" : "16 lanes");
    for (std::size_t size = 0; size <= NotableBytes::MaxSize; ++size) {
      for (int round = 0; round < 20; ++round) {
        const std::string bytes = RandomBytes(random, size, round % 2 == 1);
        notable.Mark(bytes.data(), size);
        std::size_t stop = NotableBytes::MaxSize;
        bool highAfter = false;  // a byte above 127 at or after `at`
        for (std::size_t at = size; at-- > 0;) {
          const auto byte = static_cast<unsigned char>(bytes[at]);
          if (byte == 13 || byte == 26) stop = at;
          highAfter = highAfter || byte > 127;
          ASSERT_EQ(notable.NextStopFrom(at), stop) << "size " << size << ", at " << at;
          ASSERT_EQ(notable.HighByteIn(at, size), highAfter) << "size " << size << ", at " << at;
          const std::size_t to = at + random() % (size - at + 1);
          bool high = false;
          for (std::size_t k = at; k < to; ++k)
            high = high || static_cast<unsigned char>(bytes[k]) > 127;
          ASSERT_EQ(notable.HighByteIn(at, to), high)
              << "size " << size << ", " << at << " to " << to;
        }
      }
    }
  }
}

// What the searches must find, byte by byte.
std::size_t FirstOf(std::string_view window, bool lfStops) {
  for (std::size_t at = 0; at < window.size(); ++at) {
    if (window[at] == 13 || window[at] == 26 || (lfStops && window[at] == 10)) return at;
  }
  return window.size();
}

TEST(ByteSourceTest, StopSearchesAgreeWithByteByByteOverLoadsOfAnySize) {
  std::mt19937 random(2024);
  for (const std::size_t loadSize : {1, 15, 16, 17, 127, 128, 129, 300}) {
    for (int round = 0; round < 50; ++round) {
      const std::string bytes = RandomBytes(random, 700);
      StringSource source(bytes, loadSize);
      std::size_t consumed = 0;
      for (std::string_view window = source.Window(); !window.empty(); window = source.Window()) {
        ASSERT_LE(window.size(), NotableBytes::MaxSize);
        ASSERT_EQ(window, std::string_view(bytes).substr(consumed, window.size()));
        // Searches of the whole window, with LF or without, and of a part.
        const int kind = static_cast<int>(random() % 3);
        const std::size_t limit = kind == 2 ? 1 + random() % window.size() : window.size();
        const std::size_t stop = kind == 0   ? source.LineStopInWindow()
                                 : kind == 1 ? source.StopInWindow()
                                             : source.StopInWindow(limit);
        ASSERT_EQ(stop, FirstOf(window.substr(0, limit), kind == 0))
            << "load " << loadSize << ", at " << consumed << ", kind " << kind;
        bool high = false;
        for (char c : window.substr(0, stop)) high = high || static_cast<unsigned char>(c) > 127;
        EXPECT_EQ(source.HighBytePassed(), high);
        source.ClearHighByteMark();
        // On past the stop, or by a part of the window.
        const std::size_t step = std::min(window.size(), stop + 1 + random() % 3);
        source.Consume(step);
        consumed += step;
      }
      EXPECT_EQ(consumed, bytes.size());
    }
  }
}

}  // namespace
}  // namespace rux
