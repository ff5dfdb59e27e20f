/*
 * Works out the counter's text and place, and clears the rows that the progress displays share.
 */
#include "changer/screen_layout.h"

#include <algorithm>

#include "changer/changer_texts.h"

namespace rux {

namespace {

constexpr std::uint8_t WorkFirstRow = 4;
constexpr std::uint8_t WorkLastRow = 23;

constexpr std::size_t NarrowestField = 3;
constexpr char FieldZero = '0';
constexpr char FieldSeparator = '/';
constexpr char CounterClose = ')';

std::string Field(std::uint64_t number, std::size_t width) {
  const std::string digits = std::to_string(number);
  // The min keeps the unsigned subtraction from wrapping when the digits outgrow the width.
  return std::string(width - std::min(width, digits.size()), FieldZero) + digits;
}

}  // namespace

std::string CounterText(std::uint64_t index, std::uint64_t total) {
  const std::size_t width = std::max(NarrowestField, std::to_string(total).size());
  // The heading is taken up to and including its "("; the numbers after it are built afresh.
  const std::string_view opening =
      texts::CounterHeading.substr(0, texts::CounterHeading.find('(') + 1);
  return std::string(opening) + Field(index, width) + FieldSeparator + Field(total, width) +
         CounterClose;
}

std::uint8_t CounterColumn(std::string_view counterText) {
  // A text of 33 characters starts at 48 + 1 - 33 = 16 and so ends at column 48.
  const int column = CounterEndColumn + 1 - static_cast<int>(counterText.size());
  return static_cast<std::uint8_t>(std::max(column, 1));
}

void ClearWorkArea(Console& console) {
  for (std::uint8_t row = WorkFirstRow; row <= WorkLastRow; ++row) {
    console.MoveCursor(1, row);
    console.ClearRowEnd();
  }
}

}  // namespace rux
