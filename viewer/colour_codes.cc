#include "viewer/colour_codes.h"

#include <optional>

#include "common/colour_code.h"

namespace rux {

ShownRow ApplyColourCodes(std::string_view text) {
  ShownRow row;
  text = text.substr(0, TextCapacity);
  TextAttribute attribute = RecordStartAttribute;
  std::size_t i = 0;
  while (i < text.size()) {
    if (const std::optional<std::uint8_t> code = ColourCodeAt(text.substr(i))) {
      attribute = *code;
      i += ColourCodeLength;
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
