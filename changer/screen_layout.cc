#include "changer/screen_layout.h"

namespace rux {

namespace {

constexpr std::uint8_t WorkFirstRow = 4;
constexpr std::uint8_t WorkLastRow = 23;

}  // namespace

void ClearWorkArea(Console& console) {
  for (std::uint8_t row = WorkFirstRow; row <= WorkLastRow; ++row) {
    console.MoveCursor(1, row);
    console.ClearRowEnd();
  }
}

}  // namespace rux
