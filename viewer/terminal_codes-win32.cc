// A Windows console takes the plain SGR codes once VT sequences are turned
// on for it; a file or a pipe takes them as they are.
#include "viewer/terminal_codes.h"

#include <windows.h>

namespace rux {

namespace {

constexpr bool SixteenColours = true;

// Turns VT sequences on for standard output when it is a console. False
// when it is none, or one too old to take them.
bool TurnOnVirtualTerminal() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (output == INVALID_HANDLE_VALUE || !GetConsoleMode(output, &mode)) return false;
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
  return SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

}  // namespace

bool TerminalTakesColours() { return TurnOnVirtualTerminal(); }

// The console has sixteen colours; its line drawing is Unicode's or
// the ASCII look-alikes, never VT100's alternate set.
TerminalCodes TerminalCodesFor(bool /*lineDrawing*/) {
  TurnOnVirtualTerminal();
  return PlainSgrCodes(SixteenColours);
}

}  // namespace rux
