#include "common/byte_scan.h"

#include <cstring>

namespace rux {

namespace {

// Sixteen bytes at a time, in the compiler's own vectors, so that the same
// code serves every machine.
using Lanes = signed char __attribute__((vector_size(16)));
constexpr std::size_t LaneCount = sizeof(Lanes);

// One bit per notable lane of the 16 bytes at `at`, lane 0 in bit 0. As
// signed bytes, the ones above 127 are below 0, so one comparison finds
// both kinds.
unsigned NotableLanes(const char* at) {
  Lanes v;
  std::memcpy(&v, at, LaneCount);
  const Lanes notable = (Lanes{} + 32) > v;
#if defined(__SSE2__)
  return static_cast<unsigned>(
      __builtin_ia32_pmovmskb128(reinterpret_cast<char __attribute__((vector_size(16)))>(notable)));
#else
  // Elsewhere each half's top bits are gathered by a multiplication.
  constexpr std::uint64_t TopBits = 0x8080808080808080ULL;
  constexpr std::uint64_t Gather = 0x0002040810204081ULL;
  std::uint64_t half[2];
  std::memcpy(half, &notable, sizeof half);
  if constexpr (std::endian::native == std::endian::big) {
    half[0] = __builtin_bswap64(half[0]);
    half[1] = __builtin_bswap64(half[1]);
  }
  return static_cast<unsigned>(((half[0] & TopBits) * Gather) >> 56) |
         static_cast<unsigned>(((half[1] & TopBits) * Gather) >> 56) << 8;
#endif
}

}  // namespace

NotableBytes::NotableBytes(const char* bytes, std::size_t size) {
  const auto mark = [this](std::size_t at, std::uint64_t lanes) {
    bits_[at / 64] |= lanes << (at % 64);
  };
  if (size == MaxSize) {
    // A whole buffer load, the usual case: two words, no loop left at run time.
    for (std::size_t word = 0; word < 2; ++word) {
      std::uint64_t bits = 0;
      for (std::size_t lane = 0; lane < 64; lane += LaneCount)
        bits |= static_cast<std::uint64_t>(NotableLanes(bytes + word * 64 + lane)) << lane;
      bits_[word] = bits;
    }
    return;
  }
  std::size_t at = 0;
  if (size >= LaneCount) {
    for (; at + LaneCount <= size; at += LaneCount) mark(at, NotableLanes(bytes + at));
    // The last few as the 16 bytes that end with them, the ones seen dropped.
    if (at < size) mark(at, NotableLanes(bytes + size - LaneCount) >> (LaneCount - (size - at)));
    return;
  }
  for (; at < size; ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 32 || byte > 127) mark(at, 1);
  }
}

}  // namespace rux
