/*
 * Reports a run as plain text through two callbacks: progress goes to `write_`, and a prompt that
 * asks again goes to `stop_`. The counter's wording comes from CounterText, which the screen uses
 * too.
 */
#include "changer/script_observer.h"

#include <string>
#include <utility>

#include "changer/changer_texts.h"
#include "changer/screen_layout.h"
#include "common/cp437.h"

namespace rux {

namespace {

constexpr std::string_view AfterHeading = " ";
constexpr std::string_view TickMark = "#";
constexpr std::string_view LineEnd = "\n";

}  // namespace

ScriptObserver::ScriptObserver(std::function<void(std::string_view)> write,
                               std::function<void(std::string_view)> stop)
    : write_(std::move(write)), stop_(std::move(stop)) {}

void ScriptObserver::AskedAgain(std::string_view reason) { stop_(Cp437ToUtf8(reason)); }

void ScriptObserver::Ticked(int tick) {
  if (tick == 0) {
    // The line stays open here, so that the marks of the later ticks follow the heading.
    write_(std::string(texts::CompilingHeading) + std::string(AfterHeading));
  } else if (tick < BarLength) {
    write_(TickMark);
  } else {
    // Tick 28, BarLength, adds the last mark and closes the line.
    write_(std::string(TickMark) + std::string(LineEnd));
  }
}

void ScriptObserver::Counted(std::uint64_t index, std::uint64_t total) {
  if (index == 0) return;  // the counter has its first line with the first file
  write_(CounterText(index, total) + std::string(LineEnd));
}

}  // namespace rux
