#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// The counter of external files written, "Creating external files
// (001/003)". Its ")" stands at this column: fields wider than three digits
// move the heading left.
inline constexpr std::uint8_t CounterEndColumn = 48;
inline constexpr std::uint8_t CounterRow = 12;

// The counter as it reads on its row once file `index` of `total` is begun.
// Both fields are as wide as the total's digits, at least three, the index
// with leading zeros: "(001/003)", "(0007/1000)".
std::string CounterText(std::uint64_t index, std::uint64_t total);

// The column at which CounterText begins, so that its ")" stands at
// CounterEndColumn (column 1 for a text too long for that).
std::uint8_t CounterColumn(std::string_view counterText);

// Clears rows 4 to 23, the working area that the compile and the external
// files step each take over, in the current colour.
void ClearWorkArea(Console& console);

}  // namespace rux
