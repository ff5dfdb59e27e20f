#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace rux {

// The bytes of a window at which a reader may have to look twice: controls
// (below 32: CR, LF, Ctrl-Z among them) and bytes above 127. Text is made of
// neither, so a line costs one look per such byte instead of one per byte.
class NotableBytes {
 public:
  static constexpr std::size_t MaxSize = 128;

  NotableBytes() = default;
  // Marks the notable bytes among the first `size` (at most MaxSize).
  NotableBytes(const char* bytes, std::size_t size);

  // The first notable byte at or after `at`, or MaxSize.
  std::size_t NextFrom(std::size_t at) const {
    if (at >= MaxSize) return MaxSize;
    if (at < 64) {
      if (const std::uint64_t word = bits_[0] >> at) return at + Zeros(word);
      at = 64;
    }
    if (const std::uint64_t word = bits_[1] >> (at - 64)) return at + Zeros(word);
    return MaxSize;
  }

 private:
  static std::size_t Zeros(std::uint64_t word) {
    return static_cast<std::size_t>(std::countr_zero(word));
  }
  std::uint64_t bits_[2] = {0, 0};  // bit i for byte i
};

}  // namespace rux
