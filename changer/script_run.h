#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "changer/console/console_device.h"

namespace rux {

// ruxtint without the screen: the very same steps, run over a device that
// types the answers given on the command line as keys.

// A PC colour number 0 to 15 given as its digits or its name in the colour
// list (any case; a blank, "-" or nothing between the words; "gray" for
// "grey"). Nothing when it is neither.
std::optional<std::uint8_t> ParseColour(std::string_view text);

// Three colours separated by commas, blanks around each allowed. False, with
// `why` set, when there are not three colours.
bool ParseColours(std::string_view text, std::array<std::uint8_t, 3>& colours, std::string& why);

// An answer turned into the code page 437 bytes that typing it would give:
// each character decoded in the locale's character set. False, with `why`
// set, for more than 126 bytes, a control byte, or a character that code
// page 437 lacks.
bool AnswerBytes(std::string_view value, std::string& bytes, std::string& why);

// The keys of one answer to one prompt or one pick.
using AnswerKeys = std::vector<KeyEvent>;

// The keys that answer both prompts and make the three picks: each answer
// and Enter, then for each colour the right arrow as many times as its
// number (the caret starts on block 0) and Enter.
std::deque<AnswerKeys> ScriptKeys(std::string_view textDirectory,
                                  std::string_view externalDirectory,
                                  const std::array<std::uint8_t, 3>& colours);

// A console device with no screen. Keys come from the script, one answer
// after the other; a wait for a key when none is left calls `onExhausted`
// (it must not return). What is drawn goes nowhere: the run's lines come
// from its ScriptObserver.
class HeadlessDevice final : public ConsoleDevice {
 public:
  HeadlessDevice(std::deque<AnswerKeys> answers, std::function<void()> onExhausted);

  void Present(const ScreenGrid&) override {}
  void Bell() override {}
  KeyEvent ReadKey() override;
  bool BreakTyped() override { return false; }
  void DiscardTypeAhead() override { answers_.clear(); }
  void SuspendForChild() override {}
  void ResumeAfterChild(const ScreenGrid&) override {}

 private:
  std::deque<AnswerKeys> answers_;
  std::size_t taken_ = 0;  // keys of the first answer already read
  std::function<void()> onExhausted_;
};

}  // namespace rux
