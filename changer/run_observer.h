#pragma once

#include <cstdint>
#include <string_view>

#include "platform/child_process.h"

namespace rux {

// What the changer's steps report as they go, for whoever follows the run:
// the screen draws it, a run without the screen writes its lines from it.
// The steps never read back what was drawn.
class RunObserver {
 public:
  virtual ~RunObserver() = default;

  // A prompt refused its answer and asks again. `reason` says why, in code
  // page 437, at most one row of the screen long.
  virtual void AskedAgain(std::string_view reason) = 0;
  // The next answer has been typed: the reason given for the last one no
  // longer holds.
  virtual void Answered() = 0;
  // Where the words of the directory-making interpreter go while it runs.
  virtual ChildOutput ChildOutputTo() const = 0;
  // The compile's progress: `tick` of the bar's ticks (BarLength) done; 0
  // as the compile begins.
  virtual void Ticked(int tick) = 0;
  // The external files: file `index` of `total` begun; 0 before the first.
  virtual void Counted(std::uint64_t index, std::uint64_t total) = 0;
};

}  // namespace rux
