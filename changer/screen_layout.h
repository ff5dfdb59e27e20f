#pragma once

#include <cstdint>

#include "changer/console/console.h"

namespace rux {

// The PC text colours the changer draws in.
inline constexpr std::uint8_t Black = 0;
inline constexpr std::uint8_t LightGrey = 7;
inline constexpr std::uint8_t DarkGrey = 8;

// Where the reason for a repeated prompt stands; the next answer wipes it.
inline constexpr std::uint8_t ReasonRow = 7;

// The compile's heading and its bar of light shades, which darken as the
// records go by.
inline constexpr std::uint8_t LightShade = 176;  // code page 437
inline constexpr std::uint8_t HeadingColumn = 26;
inline constexpr std::uint8_t HeadingRow = 11;
inline constexpr std::uint8_t BarColumn = 26;
inline constexpr std::uint8_t BarRow = 12;
inline constexpr int BarLength = 28;

// The counter of external files written.
inline constexpr std::uint8_t CounterColumn = 16;
inline constexpr std::uint8_t CounterRow = 12;

// Clears rows 4 to 23, the working area that the compile and the external
// files step each take over, in the current colour.
void ClearWorkArea(Console& console);

}  // namespace rux
