/*
 * Backs the screen interface with the terminal device: opening and restoring are both forwarded to
 * it.
 */
#include "changer/console/screen_device.h"

#include "changer/console/terminal_device.h"

namespace rux {

std::unique_ptr<ScreenDevice> ScreenDevice::Open(std::string& error) {
  return TerminalDevice::Open(error);
}

void RestoreScreen() { RestoreTerminal(); }

}  // namespace rux
