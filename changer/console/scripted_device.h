#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "changer/console/console_device.h"

namespace rux {

// Thrown by a test's break handler in place of ending the process.
struct BreakTaken {};

// The glyphs of one row of a grid, without its trailing blanks.
inline std::string RowText(const ScreenGrid& grid, int row) {
  std::string text;
  for (int column = 1; column <= grid.columns; ++column)
    text += static_cast<char>(grid.At(column, row).glyph);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Thrown by ScriptedDevice::ReadKey when the script has no key left, so that a
// test of an endless prompt ends instead of hanging.
struct ScriptExhausted {};

// A ConsoleDevice for tests: keys come from a script typed in advance, and
// the last grid presented is kept, as is the one on display at each key read.
class ScriptedDevice : public ConsoleDevice {
 public:
  void Type(std::string_view bytes) {
    for (unsigned char b : bytes) keys.push_back({KeyEvent::Kind::Plain, b});
  }
  void TypeExtended(std::uint8_t scan) { keys.push_back({KeyEvent::Kind::Extended, scan}); }
  void TypeBreak() { keys.push_back({KeyEvent::Kind::Break, 0}); }

  void Present(const ScreenGrid& grid) override {
    ++presents;
    shown = grid;
  }
  void Bell() override { ++bells; }
  KeyEvent ReadKey() override {
    shownAtRead.push_back(shown);
    if (keys.empty()) throw ScriptExhausted{};
    KeyEvent key = keys.front();
    keys.pop_front();
    return key;
  }
  bool BreakTyped() override {
    for (const KeyEvent& key : keys)
      if (key.kind == KeyEvent::Kind::Break) return true;
    return false;
  }
  void DiscardTypeAhead() override { keys.clear(); }
  void SuspendForChild() override { ++suspends; }
  void ResumeAfterChild(const ScreenGrid& grid) override {
    ++resumes;
    shown = grid;
  }

  std::deque<KeyEvent> keys;
  ScreenGrid shown;
  std::vector<ScreenGrid> shownAtRead;
  int presents = 0;
  int bells = 0;
  int suspends = 0;
  int resumes = 0;
};

}  // namespace rux
