// The terminal's own escape codes, from its terminfo entry. Kept apart:
// <term.h> defines macros with everyday names.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include "viewer/row_writers.h"

namespace rux {

namespace {

// PC colour numbers 0-7 in curses' order (COLOR_BLACK ... COLOR_WHITE).
constexpr int CursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
constexpr int BrightOffset = 8;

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

TerminalCodes TerminfoCodes() {
  TerminalCodes codes = PlainSgrCodes();
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return codes;
  Take(codes.reset, "sgr0");
  Take(codes.blink, "blink");
  Take(codes.bold, "bold");
  Take(codes.dim, "dim");
  const int colourCount = tigetnum("colors");
  const char* setForeground = Capability("setaf");
  const char* setBackground = Capability("setab");
  codes.brightByBold = !(setForeground != nullptr && colourCount >= 16);
  for (int colour = 0; colour < 16; ++colour) {
    if (setForeground == nullptr) break;
    int number = CursesColour[colour & 7];
    if ((colour & BrightOffset) && !codes.brightByBold) number += BrightOffset;
    codes.foreground[colour] = WithoutPadding(tiparm(setForeground, number));
  }
  for (int colour = 0; colour < 8 && setBackground != nullptr; ++colour)
    codes.background[colour] = WithoutPadding(tiparm(setBackground, CursesColour[colour]));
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
