#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace rux {

// Where the stop bytes of the reading rules (CR and Ctrl-Z) and the bytes
// above 127 of a window stand, worked out once per load, so that a search
// for a line's end is a few operations on words.
class NotableBytes {
 public:
  static constexpr std::size_t MaxSize = 128;

  // Marks the first `size` bytes (at most MaxSize), in place of the marks
  // before.
  void Mark(const char* bytes, std::size_t size);

  // Whether whole loads are marked with the machine's widest vectors, where
  // it has them (the default); returns whether they now are. For the tests,
  // which check both ways.
  static bool UseWideLanes(bool wanted);

  // The first CR or Ctrl-Z at or after `at`, or MaxSize.
  std::size_t NextStopFrom(std::size_t at) const {
    if (at >= MaxSize) return MaxSize;
    if (at < 64) {
      if (const std::uint64_t word = stops_[0] >> at) return at + Zeros(word);
      at = 64;
    }
    if (const std::uint64_t word = stops_[1] >> (at - 64)) return at + Zeros(word);
    return MaxSize;
  }
  // Whether a byte above 127 stands in [from, to) (to at most MaxSize).
  bool HighByteIn(std::size_t from, std::size_t to) const {
    if ((high_[0] | high_[1]) == 0) return false;  // ASCII text: the usual case
    for (std::size_t word = 0; word < 2; ++word) {
      const std::size_t lo = from > word * 64 ? from : word * 64;
      const std::size_t hi = to < word * 64 + 64 ? to : word * 64 + 64;
      if (lo >= hi) continue;
      std::uint64_t bits = high_[word] >> (lo - word * 64);
      if (hi - lo < 64) bits &= (std::uint64_t{1} << (hi - lo)) - 1;
      if (bits != 0) return true;
    }
    return false;
  }

 private:
  static std::size_t Zeros(std::uint64_t word) {
    return static_cast<std::size_t>(std::countr_zero(word));
  }
  // Marks 16 bytes from `at` (lane 0 in bit 0).
  void MarkLanes(std::size_t at, unsigned stops, unsigned high) {
    stops_[at / 64] |= static_cast<std::uint64_t>(stops) << (at % 64);
    high_[at / 64] |= static_cast<std::uint64_t>(high) << (at % 64);
  }
  std::uint64_t stops_[2] = {0, 0};  // CR and Ctrl-Z, bit i for byte i
  std::uint64_t high_[2] = {0, 0};
};

}  // namespace rux
