#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "changer/console/console_device.h"

namespace rux {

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

  std::deque<KeyEvent> keys;
  ScreenGrid shown;
  std::vector<ScreenGrid> shownAtRead;
  int presents = 0;
  int bells = 0;
};

}  // namespace rux
