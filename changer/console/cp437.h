#pragma once

#include <cstdint>

namespace rux {

// The Unicode character that code page 437 draws for a byte, including the
// graphic glyphs of the control bytes 1 to 31 and 127; byte 0 is a blank.
char32_t Cp437ToUnicode(std::uint8_t byte);

}  // namespace rux
