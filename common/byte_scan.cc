#include "common/byte_scan.h"

#include <cstring>

#include "common/record_format.h"

namespace rux {

namespace {

// Sixteen bytes at a time, in the compiler's own vectors, so that the same
// code serves every machine.
using Lanes = signed char __attribute__((vector_size(16)));
constexpr std::size_t LaneCount = sizeof(Lanes);

// One bit per lane whose top bit is set, lane 0 in bit 0. x86-64 has the
// instruction; elsewhere each half's top bits are gathered by a
// multiplication.
unsigned TopBits(Lanes lanes) {
#if defined(__SSE2__)
  return static_cast<unsigned>(
      __builtin_ia32_pmovmskb128(reinterpret_cast<char __attribute__((vector_size(16)))>(lanes)));
#else
  constexpr std::uint64_t Tops = 0x8080808080808080ULL;
  constexpr std::uint64_t Gather = 0x0002040810204081ULL;
  std::uint64_t half[2];
  std::memcpy(half, &lanes, sizeof half);
  if constexpr (std::endian::native == std::endian::big) {
    half[0] = __builtin_bswap64(half[0]);
    half[1] = __builtin_bswap64(half[1]);
  }
  return static_cast<unsigned>(((half[0] & Tops) * Gather) >> 56) |
         static_cast<unsigned>(((half[1] & Tops) * Gather) >> 56) << 8;
#endif
}

// The marks of 16 bytes, lane 0 in bit 0.
struct Lanes16 {
  unsigned stops;
  unsigned high;
};

Lanes Load16(const char* at) {
  Lanes v;
  std::memcpy(&v, at, LaneCount);
  return v;
}

unsigned StopBits(Lanes v) {
  const auto is = [&v](unsigned char byte) {
    return v == (Lanes{} + static_cast<signed char>(byte));
  };
  return TopBits(is(CR) | is(CtrlZ));
}

Lanes16 MarksAt(const char* at) {
  const Lanes v = Load16(at);
  return {StopBits(v), TopBits(v)};
}

#if defined(__x86_64__)
// Most x86-64 machines have AVX2, which marks a whole load 32 bytes at a
// time, in half the instructions.
using WideLanes = signed char __attribute__((vector_size(32)));
constexpr std::size_t WideLaneCount = sizeof(WideLanes);

[[gnu::target("avx2")]] void MarkWholeLoadWide(const char* bytes, std::uint64_t (&stops)[2],
                                               std::uint64_t (&high)[2]) {
  using Bytes = char __attribute__((vector_size(32)));
  WideLanes any{};
  for (std::size_t word = 0; word < 2; ++word) {
    std::uint64_t marks = 0;
    for (std::size_t lane = 0; lane < 64; lane += WideLaneCount) {
      WideLanes v;
      std::memcpy(&v, bytes + word * 64 + lane, WideLaneCount);
      const WideLanes hits = (v == (WideLanes{} + static_cast<signed char>(CR))) |
                             (v == (WideLanes{} + static_cast<signed char>(CtrlZ)));
      marks |= std::uint64_t{static_cast<std::uint32_t>(
                   __builtin_ia32_pmovmskb256(reinterpret_cast<Bytes>(hits)))}
               << lane;
      any |= v;
    }
    stops[word] = marks;
  }
  high[0] = high[1] = 0;
  if (__builtin_ia32_pmovmskb256(reinterpret_cast<Bytes>(any)) == 0) return;
  for (std::size_t word = 0; word < 2; ++word) {
    for (std::size_t lane = 0; lane < 64; lane += WideLaneCount) {
      WideLanes v;
      std::memcpy(&v, bytes + word * 64 + lane, WideLaneCount);
      high[word] |= std::uint64_t{static_cast<std::uint32_t>(
                        __builtin_ia32_pmovmskb256(reinterpret_cast<Bytes>(v)))}
                    << lane;
    }
  }
}

bool MachineHasWideLanes() {
  // Called before main: the feature query needs its start-up call first.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}
const bool machineHasWideLanes = MachineHasWideLanes();
bool useWideLanes = machineHasWideLanes;
#endif

}  // namespace

bool NotableBytes::UseWideLanes(bool wanted) {
#if defined(__x86_64__)
  useWideLanes = wanted && machineHasWideLanes;
  return useWideLanes;
#else
  (void)wanted;
  return false;
#endif
}

void NotableBytes::Mark(const char* bytes, std::size_t size) {
#if defined(__x86_64__)
  if (size == MaxSize && useWideLanes) {
    MarkWholeLoadWide(bytes, stops_, high_);
    return;
  }
#endif
  if (size == MaxSize) {
    // A whole buffer load, the usual case: kept in registers, no loop left
    // at run time. Most listings are ASCII: the high bytes are marked only
    // when the load holds one.
    Lanes any{};
    for (std::size_t word = 0; word < 2; ++word) {
      std::uint64_t stops = 0;
      for (std::size_t lane = 0; lane < 64; lane += LaneCount) {
        const Lanes v = Load16(bytes + word * 64 + lane);
        stops |= static_cast<std::uint64_t>(StopBits(v)) << lane;
        any |= v;
      }
      stops_[word] = stops;
    }
    if (TopBits(any) == 0) {
      high_[0] = high_[1] = 0;
      return;
    }
    for (std::size_t word = 0; word < 2; ++word) {
      std::uint64_t high = 0;
      for (std::size_t lane = 0; lane < 64; lane += LaneCount)
        high |= static_cast<std::uint64_t>(TopBits(Load16(bytes + word * 64 + lane))) << lane;
      high_[word] = high;
    }
    return;
  }
  stops_[0] = stops_[1] = high_[0] = high_[1] = 0;
  std::size_t at = 0;
  if (size >= LaneCount) {
    for (; at + LaneCount <= size; at += LaneCount) {
      const Lanes16 marks = MarksAt(bytes + at);
      MarkLanes(at, marks.stops, marks.high);
    }
    // The last few as the 16 bytes that end with them, the ones seen dropped.
    if (at < size) {
      const Lanes16 marks = MarksAt(bytes + size - LaneCount);
      const std::size_t seen = LaneCount - (size - at);
      MarkLanes(at, marks.stops >> seen, marks.high >> seen);
    }
    return;
  }
  for (; at < size; ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    MarkLanes(at, byte == CR || byte == CtrlZ ? 1U : 0U, byte > 127 ? 1U : 0U);
  }
}

}  // namespace rux
