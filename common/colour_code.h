#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rux {

// The board's colour code: "@X" and two hexadecimal digits (either case),
// background then foreground, the attribute of what follows.
inline constexpr std::string_view ColourCodeStart = "@X";
inline constexpr std::size_t ColourCodeLength = ColourCodeStart.size() + 2;

// The attribute of a whole code at the start of `text`, or nothing.
std::optional<std::uint8_t> ColourCodeAt(std::string_view text);

// Whether a whole code stands across `at` in `text`: begun before it and
// ended at or after it, so that cutting the text at `at` splits it.
bool ColourCodeAcross(std::string_view text, std::size_t at);

}  // namespace rux
