#include "viewer/colour_codes.h"

#include <optional>

namespace rux {

namespace {

constexpr std::string_view CodeStart = "@X";
constexpr std::size_t CodeLength = CodeStart.size() + 2;

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

// The attribute of a whole code at the start of `text`, or nothing.
std::optional<TextAttribute> CodeAt(std::string_view text) {
  if (text.size() < CodeLength || !text.starts_with(CodeStart)) return std::nullopt;
  const std::optional<int> background = HexDigit(text[2]);
  const std::optional<int> foreground = HexDigit(text[3]);
  if (!background || !foreground) return std::nullopt;
  return static_cast<TextAttribute>(*background << BackgroundShift | *foreground);
}

}  // namespace

ShownRow ApplyColourCodes(std::string_view text) {
  ShownRow row;
  text = text.substr(0, TextCapacity);
  TextAttribute attribute = RecordStartAttribute;
  std::size_t i = 0;
  while (i < text.size()) {
    if (const std::optional<TextAttribute> code = CodeAt(text.substr(i))) {
      attribute = *code;
      i += CodeLength;
      continue;
    }
    // A failed code shows its "@" and goes on at the next byte, so that
    // "@@X1F" still colours what follows.
    row.cells[row.size++] = {static_cast<std::uint8_t>(text[i]), attribute};
    ++i;
  }
  return row;
}

}  // namespace rux
