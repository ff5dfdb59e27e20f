#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "changer/console/console_device.h"
#include "changer/console/screen_grid.h"

namespace rux {

// The changer's text console: a grid of cells with a cursor and the current
// TextAttribute, drawn through a ConsoleDevice. No operation fails.
class Console {
 public:
  // Longest line EditLine returns; the EditBuffer also holds its CR LF.
  static constexpr std::size_t EditLimit = 126;
  static constexpr std::size_t EditBufferSize = 128;

  // `startAttribute` is the attribute of the cell under the cursor at start
  // (its blink bit is cleared); the grid starts filled with it. `onBreak`
  // ends the program after the "^C" line; it must not return.
  Console(ConsoleDevice& device, int columns, int rows, std::uint8_t startAttribute,
          std::function<void()> onBreak);

  void SetForeground(std::uint8_t value);
  void SetBackground(std::uint8_t value);
  void MoveCursor(std::uint8_t column, std::uint8_t row);
  void ClearRowEnd();
  void ClearScreen();
  void WriteText(std::string_view bytes);
  void WriteChar(std::uint8_t byte);
  void WriteLineEnd();
  std::uint8_t WaitKey();
  std::string EditLine();
  void SetCursorShape(std::uint8_t start, std::uint8_t end);
  void HideCursor();
  void ShowCursor();

  // Sets BreakPending; acted on at the next WaitKey or screen output.
  void RaiseBreak();

  // Brings the display up to date with the grid (a progress tick, a
  // counter, the end of the run).
  void Flush();
  // Around a child process: the display up to date and the terminal handed
  // over, then taken back and repainted from the grid.
  void SuspendForChild();
  void ResumeAfterChild();

  std::uint8_t TextAttribute() const { return attribute_; }
  const ScreenGrid& Grid() const { return grid_; }

 private:
  void Put(std::uint8_t byte);
  void LineFeed();
  void ScrollUp();
  void ActOnBreak();
  void CheckBreakAtOutput();
  // Hands the grid to the device when something changed since the last
  // time. Only the fixed points call it: a wait for a key, Flush, a child's
  // start and the break; every other operation only changes the grid.
  void Present();

  ConsoleDevice& device_;
  std::function<void()> onBreak_;
  ScreenGrid grid_;
  std::uint8_t attribute_;
  std::uint8_t pendingScan_ = 0;
  bool breakPending_ = false;
  bool dirty_ = false;  // grid or cursor changed since the last Present
  char editBuffer_[EditBufferSize] = {};
  std::size_t recallLimit_ = 0;
};

}  // namespace rux
