// What the terminal's terminfo entry tells: its colour count and its
// alternate character set. Kept apart: <term.h> defines macros with
// everyday names.
#include "viewer/terminal_codes.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

#include "platform/standard_streams.h"
#include "viewer/view_options.h"

namespace rux {

namespace {

constexpr int SixteenColours = 16;

// A string capability, or nothing when the entry lacks it.
const char* Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

void Take(std::string& code, const char* name) {
  if (const char* value = Capability(name)) code = WithoutPadding(value);
}

}  // namespace

bool TerminalTakesColours() { return TermTakesColours(std::getenv("TERM")); }

// The colours themselves never come from the entry: its sgr0 and setaf
// may hold SI or other codes that a pager such as `less -R` shows as text.
TerminalCodes TerminalCodesFor(bool lineDrawing) {
  int error = 0;
  if (setupterm(nullptr, StandardOutput, &error) != OK) return PlainSgrCodes();
  TerminalCodes codes = PlainSgrCodes(tigetnum("colors") >= SixteenColours);
  if (!lineDrawing) return codes;
  const char* enter = Capability("smacs");
  const char* exit = Capability("rmacs");
  const char* pairs = Capability("acsc");
  if (enter != nullptr && exit != nullptr && pairs != nullptr) {
    codes.enterAcs = WithoutPadding(enter);
    codes.exitAcs = WithoutPadding(exit);
    for (const char* p = pairs; p[0] != '\0' && p[1] != '\0'; p += 2) {
      const auto letter = static_cast<unsigned char>(p[0]);
      if (letter < codes.acs.size()) codes.acs[letter] = p[1];
    }
    // Some terminals must be told once that the alternate set is wanted.
    Take(codes.enableAcs, "enacs");
  }
  return codes;
}

}  // namespace rux
