#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/record_format.h"

namespace rux {

// A PC text attribute: foreground in bits 0-3, background in bits 4-6,
// blink in bit 7. The two hexadecimal digits of a code are this byte.
using TextAttribute = std::uint8_t;

inline constexpr TextAttribute RecordStartAttribute = 0x07;  // light grey on black
inline constexpr TextAttribute BlinkBit = 0x80;
inline constexpr TextAttribute BrightBit = 0x08;
inline constexpr int BackgroundShift = 4;

inline constexpr int Foreground(TextAttribute a) { return a & 0x0F; }
inline constexpr int Background(TextAttribute a) { return (a >> BackgroundShift) & 0x07; }
inline constexpr bool Blinks(TextAttribute a) { return (a & BlinkBit) != 0; }

// One character cell as a caller sees it.
struct ShownCell {
  std::uint8_t byte;
  TextAttribute attribute;
  bool operator==(const ShownCell&) const = default;
};

// A record as shown: its text with the colour codes applied and left out.
// No code makes a cell, so a text of at most TextCapacity bytes fits.
struct ShownRow {
  std::array<ShownCell, TextCapacity> cells;
  std::size_t size = 0;
  const ShownCell* begin() const { return cells.data(); }
  const ShownCell* end() const { return cells.data() + size; }
};

// Applies the board's colour codes to one record's text: "@X" and two
// hexadecimal digits (either case) set the attribute of what follows; the
// row starts at RecordStartAttribute. Anything else, "@x" and a cut code
// included, is text. A text longer than TextCapacity is cut there.
ShownRow ApplyColourCodes(std::string_view text);

}  // namespace rux
