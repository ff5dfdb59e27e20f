#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "changer/console/console_device.h"

namespace rux {

// The console's device for the full-screen run on this host's own screen:
// the controlling terminal on POSIX hosts, the console window on Windows.
class ScreenDevice : public ConsoleDevice {
 public:
  // Takes the screen over. Returns nullptr and sets `error` to a one-line
  // reason (no screen to draw on, one that cannot be used, one smaller than
  // 80 columns by 24 rows); nothing has been drawn then. Ctrl-Break and the
  // host's stop requests are acted on at the device's next call.
  static std::unique_ptr<ScreenDevice> Open(std::string& error);

  // The size the screen had at start: the grid's size.
  virtual int Columns() const = 0;
  virtual int Rows() const = 0;
  // The colour attribute the screen starts in.
  virtual std::uint8_t StartAttribute() const = 0;
};

// Puts the screen back as it was before Open (modes, cursor, colours,
// content). Safe to call more than once and when no device is open.
void RestoreScreen();

}  // namespace rux
