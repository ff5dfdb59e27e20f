#include "changer/screen_observer.h"

#include <string>

#include "changer/changer_texts.h"
#include "changer/screen_layout.h"

namespace rux {

namespace {

constexpr std::uint8_t FirstColumn = 1;

}  // namespace

void ScreenObserver::AskedAgain(std::string_view reason) {
  console_.MoveCursor(FirstColumn, ReasonRow);
  console_.ClearRowEnd();
  console_.WriteText(reason.substr(0, ReasonWidth));
  reasonShown_ = true;
}

void ScreenObserver::Answered() {
  if (!reasonShown_) return;
  // The cursor stays where the answer left it.
  const ScreenGrid& grid = console_.Grid();
  const auto column = static_cast<std::uint8_t>(grid.cursorColumn);
  const auto row = static_cast<std::uint8_t>(grid.cursorRow);
  console_.MoveCursor(FirstColumn, ReasonRow);
  console_.ClearRowEnd();
  console_.MoveCursor(column, row);
  reasonShown_ = false;
}

void ScreenObserver::Ticked(int tick) {
  if (tick == 0) {
    ClearWorkArea(console_);
    console_.SetForeground(LightGrey);
    console_.MoveCursor(HeadingColumn, HeadingRow);
    console_.WriteText(texts::CompilingHeading);
    console_.MoveCursor(BarColumn, BarRow);
    console_.WriteText(std::string(BarLength, static_cast<char>(LightShade)));
    console_.MoveCursor(BarColumn, BarRow);
  } else {
    // Each tick darkens the next glyph of the bar, from the left.
    console_.SetForeground(DarkGrey);
    console_.MoveCursor(static_cast<std::uint8_t>(BarColumn + tick - 1), BarRow);
    console_.WriteChar(LightShade);
  }
  console_.Flush();  // the empty bar, and each tick, show as they happen
}

void ScreenObserver::Counted(std::uint64_t index, std::uint64_t total) {
  if (index == 0) {
    ClearWorkArea(console_);
    console_.SetForeground(LightGrey);
  }
  const std::string text = CounterText(index, total);
  const std::uint8_t column = CounterColumn(text);
  console_.MoveCursor(column, CounterRow);
  console_.WriteText(text);
  // The heading waits for the first file; each file shows as it is begun,
  // with the cursor behind its number.
  if (index == 0) return;
  console_.MoveCursor(static_cast<std::uint8_t>(column + text.find('/')), CounterRow);
  console_.Flush();
}

}  // namespace rux
