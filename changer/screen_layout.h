#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "changer/console/console.h"

namespace rux {

// The PC text colours the changer draws in.
inline constexpr std::uint8_t Black = 0;
inline constexpr std::uint8_t LightGrey = 7;
inline constexpr std::uint8_t DarkGrey = 8;

// Where the reason for a repeated prompt stands; the next answer wipes it.
// A reason stays within one row: the last column is left free so that the
// cursor does not wrap onto row 8.
inline constexpr std::uint8_t ReasonRow = 7;
inline constexpr std::size_t ReasonWidth = 79;

// The compile's heading and its bar of light shades, which darken as the
// records go by.
inline constexpr std::uint8_t LightShade = 176;  // code page 437
inline constexpr std::uint8_t HeadingColumn = 26;
inline constexpr std::uint8_t HeadingRow = 11;
inline constexpr std::uint8_t BarColumn = 26;
inline constexpr std::uint8_t BarRow = 12;
inline constexpr int BarLength = 28;

// The counter of external files written. The heading's two "000" fields
// end at these columns; numbers are written so that their last digit lands
// there and the zeros in front stay.
inline constexpr std::uint8_t CounterColumn = 16;
inline constexpr std::uint8_t CounterRow = 12;
inline constexpr int IndexLastColumn = 43;
inline constexpr int TotalLastColumn = 47;

// The counter as it reads on its row once file `index` of `total` is begun:
// "Creating external files (001/003)". A number too wide for its field
// covers what stands in front of it, the total first, then the index.
std::string CounterText(std::uint64_t index, std::uint64_t total);

// Clears rows 4 to 23, the working area that the compile and the external
// files step each take over, in the current colour.
void ClearWorkArea(Console& console);

}  // namespace rux
