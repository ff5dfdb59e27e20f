#pragma once

#include <cstdint>

#include "changer/console/screen_grid.h"

namespace rux {

// One key as the console sees it: a character code, the scan code of an
// extended key, or the Ctrl-Break key.
struct KeyEvent {
  enum class Kind : std::uint8_t { Plain, Extended, Break };
  Kind kind = Kind::Plain;
  std::uint8_t code = 0;  // character code (Plain) or PC scan code (Extended)
  bool operator==(const KeyEvent&) const = default;
};

// What the console draws on and reads keys from: the terminal back end in the
// program, a scripted device in tests.
class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;
  // Brings the display up to date with the grid (cells, cursor position and
  // shape). Called at the console's fixed points (before a wait for a key,
  // at a flush, before a child, at the break) when the grid changed.
  virtual void Present(const ScreenGrid& grid) = 0;
  // Sounds the bell.
  virtual void Bell() = 0;
  // Waits for the next key.
  virtual KeyEvent ReadKey() = 0;
  // Without waiting: true when a Ctrl-Break has been typed ahead. Other keys
  // typed ahead stay queued for ReadKey.
  virtual bool BreakTyped() = 0;
  // Drops every key typed ahead.
  virtual void DiscardTypeAhead() = 0;
  // Before a child process runs: the display shows the grid, then the
  // terminal goes back to the modes found at start, so that the child
  // writes to it directly and Ctrl-C reaches the child alone.
  virtual void SuspendForChild() = 0;
  // After the child: the changer's own modes again, the keys typed meanwhile
  // dropped, and the whole display repainted from `grid` (which wipes what
  // the child wrote).
  virtual void ResumeAfterChild(const ScreenGrid& grid) = 0;
};

}  // namespace rux
