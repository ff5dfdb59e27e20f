/*
 * Turns the two hex digits of a colour code into one attribute byte, and finds codes that a cut
 * would split by trying that same reading at each start just before the cut.
 */
#include "common/colour_code.h"

namespace rux {

namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

}  // namespace

std::optional<std::uint8_t> ColourCodeAt(std::string_view text) {
  if (text.size() < ColourCodeLength || !text.starts_with(ColourCodeStart)) return std::nullopt;
  const std::optional<int> background = HexDigit(text[2]);
  const std::optional<int> foreground = HexDigit(text[3]);
  if (!background || !foreground) return std::nullopt;
  return static_cast<std::uint8_t>(*background << 4 | *foreground);
}

bool ColourCodeAcross(std::string_view text, std::size_t at) {
  // A code split at 5 can start only at 2, 3 or 4; near the front, 0 keeps the subtraction from
  // wrapping.
  const std::size_t first = at >= ColourCodeLength - 1 ? at - (ColourCodeLength - 1) : 0;
  for (std::size_t start = first; start < at && start < text.size(); ++start) {
    if (ColourCodeAt(text.substr(start))) return true;
  }
  return false;
}

}  // namespace rux
