#include "changer/screen_layout.h"

#include "changer/changer_texts.h"

namespace rux {

namespace {

constexpr std::uint8_t WorkFirstRow = 4;
constexpr std::uint8_t WorkLastRow = 23;

// Writes the digits of `number` into `text` so that the last one stands at
// `lastColumn` of the row.
void PutNumberEndingAt(std::string& text, std::uint64_t number, int lastColumn) {
  const std::string digits = std::to_string(number);
  const auto last = static_cast<std::size_t>(lastColumn - CounterColumn);
  text.replace(last + 1 - digits.size(), digits.size(), digits);
}

}  // namespace

std::string CounterText(std::uint64_t index, std::uint64_t total) {
  std::string text(texts::CounterHeading);
  PutNumberEndingAt(text, total, TotalLastColumn);
  PutNumberEndingAt(text, index, IndexLastColumn);
  return text;
}

void ClearWorkArea(Console& console) {
  for (std::uint8_t row = WorkFirstRow; row <= WorkLastRow; ++row) {
    console.MoveCursor(1, row);
    console.ClearRowEnd();
  }
}

}  // namespace rux
