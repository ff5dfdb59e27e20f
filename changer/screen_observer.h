#pragma once

#include <cstdint>
#include <string_view>

#include "changer/console/console.h"
#include "changer/run_observer.h"

namespace rux {

// The full-screen run's observer: each report drawn on the console, in the
// rows that the layout gives it. The reason for a repeated prompt stands on
// row 7 until the next answer; the compile's heading and bar and the
// counter of external files take over rows 4 to 23, and each tick and
// each file shows as it happens. The interpreter writes on the terminal.
class ScreenObserver : public RunObserver {
 public:
  explicit ScreenObserver(Console& console) : console_(console) {}

  void AskedAgain(std::string_view reason) override;
  void Answered() override;
  ChildOutput ChildOutputTo() const override { return ChildOutput::Terminal; }
  void Ticked(int tick) override;
  void Counted(std::uint64_t index, std::uint64_t total) override;

 private:
  Console& console_;
  bool reasonShown_ = false;
};

}  // namespace rux
