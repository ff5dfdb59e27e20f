#pragma once

#include <cstdint>
#include <optional>

#include "changer/console/console_device.h"

namespace rux {

// A key event of the Windows console (its KEY_EVENT_RECORD) in plain fields,
// so that what it means is decided, and tested, on every host.
struct ConsoleKeyRecord {
  bool down = true;
  std::uint16_t virtualKey = 0;  // the key's virtual-key code
  std::uint16_t scanCode = 0;    // the PC's scan code of the key
  char16_t character = 0;        // what it types, 0 for nothing
  bool ctrl = false;             // either Ctrl is held
  bool alt = false;              // either Alt is held
};

// The virtual-key code of Ctrl-Break.
inline constexpr std::uint16_t VirtualKeyCancel = 0x03;

// The key that `record` is, as the terminal's key decoder gives it: a typed
// character as its code page 437 code (Esc, Enter, Backspace and Tab as
// theirs, Ctrl-C as the Ctrl-Break key), an extended key by its scan code
// with its Ctrl and Alt forms (Shift changes nothing), Alt with a letter, a
// digit, "-" or "=" as the BIOS's code for it; a character composed with Alt
// and the keypad's digits when Alt is let go. Esc, Enter, Backspace and Tab
// are theirs also when the record leaves the character out (as wine's
// console does for Esc). Nothing for a release, a key alone such as Shift,
// and a key without a PC code.
std::optional<KeyEvent> ConsoleKey(const ConsoleKeyRecord& record);

}  // namespace rux
