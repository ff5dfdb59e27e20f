#pragma once

#include <cstddef>
#include <cstring>

namespace rux {

// Copies `count` bytes between places that do not overlap, inline. Made for
// the converters' copies, a line or a record each, which are short: there
// the library's call costs more than the copy. Moves of fixed size, the last
// of which may cover bytes already copied, so nothing outside either range
// is read or written.
[[gnu::always_inline]] inline void CopyShort(void* to, const void* from, std::size_t count) {
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  if (count >= 16) {
    for (std::size_t at = 0; at + 16 < count; at += 16) std::memcpy(out + at, in + at, 16);
    std::memcpy(out + count - 16, in + count - 16, 16);
  } else if (count >= 8) {
    std::memcpy(out, in, 8);
    std::memcpy(out + count - 8, in + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(out, in, 4);
    std::memcpy(out + count - 4, in + count - 4, 4);
  } else if (count > 0) {
    out[0] = in[0];
    out[count / 2] = in[count / 2];
    out[count - 1] = in[count - 1];
  }
}

}  // namespace rux
