#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "changer/run_observer.h"

namespace rux {

// The observer of a run without the screen: its lines on standard error.
// The compile is "Compiling PCBText... " and a "#" per tick, ended by LF with
// the last; each external file begun is the counter's line, as the screen's
// row reads. The interpreter writes on standard error too. A prompt that
// asks again ends the run with its reason as the line, in UTF-8: the
// answers given cannot change.
class ScriptObserver final : public RunObserver {
 public:
  // `write` puts text on standard error; `stop` ends the run with one line
  // (it must not return).
  ScriptObserver(std::function<void(std::string_view)> write,
                 std::function<void(std::string_view)> stop);

  void AskedAgain(std::string_view reason) override;
  void Answered() override {}
  ChildOutput ChildOutputTo() const override { return ChildOutput::StandardError; }
  void Ticked(int tick) override;
  void Counted(std::uint64_t index, std::uint64_t total) override;

 private:
  std::function<void(std::string_view)> write_;
  std::function<void(std::string_view)> stop_;
};

}  // namespace rux
