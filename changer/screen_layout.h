#pragma once

#include <cstdint>

#include "changer/console/console.h"

namespace rux {

// The PC text colours the changer draws in.
inline constexpr std::uint8_t Black = 0;
inline constexpr std::uint8_t LightGrey = 7;
inline constexpr std::uint8_t DarkGrey = 8;

// Clears rows 4 to 23, the working area that the compile and the external
// files step each take over, in the current colour.
void ClearWorkArea(Console& console);

}  // namespace rux
