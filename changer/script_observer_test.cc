#include "changer/script_observer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "changer/console/console.h"
#include "changer/console/scripted_device.h"
#include "changer/screen_observer.h"

namespace rux {
namespace {

struct Told {
  std::string written;
  std::string stopLine;
};

ScriptObserver Observer(Told& told) {
  return ScriptObserver([&told](std::string_view text) { told.written += text; },
                        [&told](std::string_view line) {
                          told.stopLine = line;
                          throw BreakTaken{};
                        });
}

TEST(ScriptObserverTest, APromptAskedAgainStopsWithItsReasonInUtf8) {
  Told told;
  ScriptObserver observer = Observer(told);
  observer.Answered();
  // 0x82 is e acute in code page 437.
  EXPECT_THROW(observer.AskedAgain("Cannot open pcbtext (not there): caf\x82\\pcbtext"),
               BreakTaken);
  EXPECT_EQ(told.stopLine, "Cannot open pcbtext (not there): caf\xC3\xA9\\pcbtext");
  EXPECT_EQ(told.written, "");
}

TEST(ScriptObserverTest, TellsTheBarAndTheCounterAsLines) {
  Told told;
  ScriptObserver observer = Observer(told);
  for (int tick = 0; tick <= 28; ++tick) observer.Ticked(tick);
  observer.Counted(0, 2);  // the heading alone: nothing yet
  observer.Counted(1, 2);
  observer.Counted(2, 2);
  EXPECT_EQ(told.written, "Compiling PCBText... " + std::string(28, '#') +
                              "\n"
                              "Creating external files (001/002)\n"
                              "Creating external files (002/002)\n");
  EXPECT_EQ(told.stopLine, "");
}

// The counter's line is what the screen's row shows, also for totals of
// four digits and more, whose fields are as wide.
TEST(ScriptObserverTest, CounterLineReadsAsTheScreensRow) {
  constexpr std::uint64_t Most = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    std::uint64_t index;
    std::uint64_t total;
  } cases[] = {{1, 3}, {12, 345}, {999, 999}, {7, 1000}, {1000, 1000}, {5, 123456}, {Most, Most}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + "/" + std::to_string(c.total));
    ScriptedDevice device;
    Console console(device, 80, 25, 0x07, [] {});
    ScreenObserver screen(console);
    screen.Counted(0, c.total);
    screen.Counted(c.index, c.total);
    const std::string row = RowText(console.Grid(), 12);

    Told told;
    ScriptObserver script = Observer(told);
    script.Counted(c.index, c.total);
    // The ")" at column 48, the heading in front as far left as it needs.
    const std::size_t blanks = told.written.size() - 1 < 48 ? 48 - (told.written.size() - 1) : 0;
    EXPECT_EQ(std::string(blanks, ' ') + told.written, row + "\n");
  }
}

}  // namespace
}  // namespace rux
