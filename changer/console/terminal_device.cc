#include "changer/console/terminal_device.h"

#include <cstdlib>
#include <optional>

#include <curses.h>

#include "changer/console/terminal_drawing.h"
#include "changer/console/terminal_input.h"
#include "changer/console/terminal_modes.h"
#include "changer/console/terminal_signals.h"

namespace rux {

namespace {

constexpr std::uint8_t DefaultStartAttribute = 0x07;
constexpr char EscapeDelayVariable[] = "ESCDELAY";

constexpr KeyEvent BreakKey{KeyEvent::Kind::Break, 0};

// The parts of the back end together: the modes, the signals, the drawing
// and the keys.
class CursesTerminal final : public TerminalDevice {
 public:
  explicit CursesTerminal(const TerminalFacts& facts)
      : facts_(facts),
        drawing_(facts.descriptor, facts.utf8, facts.colours),
        input_(facts.descriptor,
               KeyDecoder::Settings{facts.utf8, facts.erase == 0 ? -1 : int{facts.erase},
                                    EscapeDelayFromEnvironment(std::getenv(EscapeDelayVariable))}) {
  }

  int Columns() const override { return facts_.columns; }
  int Rows() const override { return facts_.rows; }
  std::uint8_t StartAttribute() const override { return DefaultStartAttribute; }

  void Present(const ScreenGrid& grid) override {
    ActOnSignals();
    drawing_.Present(grid);
  }

  void Bell() override { beep(); }

  KeyEvent ReadKey() override {
    for (;;) {
      if (ActOnSignals()) return BreakKey;
      while (input_.HasKey()) {
        const KeyEvent key = input_.TakeKey();
        // While the window is too small only Ctrl-C counts.
        if (drawing_.Fits() || key.kind == KeyEvent::Kind::Break) return key;
      }
      // A terminal that is gone ends the run as Ctrl-Break does, rather than
      // spinning on a dead line.
      if (input_.Wait() == TerminalInput::Wake::Closed) return BreakKey;
    }
  }

  bool BreakTyped() override {
    if (ActOnSignals()) return true;
    input_.ReadAvailable();
    if (!drawing_.Fits()) input_.KeepOnlyBreak();
    return input_.BreakQueued();
  }

  void DiscardTypeAhead() override {
    input_.Discard();
    flushinp();
  }

  void SuspendForChild() override { HandTerminalToChild(); }

  void ResumeAfterChild(const ScreenGrid& grid) override {
    TakeTerminalBack();
    input_.Discard();
    drawing_.Repaint(grid);
  }

 private:
  // True when SIGINT from outside stands for Ctrl-Break; repaints after a
  // stop or a resize.
  bool ActOnSignals() {
    const SignalOutcome outcome = TakeSignals();
    if (outcome.repaint) drawing_.Repaint();
    return outcome.interrupt;
  }

  TerminalFacts facts_;
  TerminalDrawing drawing_;
  TerminalInput input_;
};

}  // namespace

std::unique_ptr<TerminalDevice> TerminalDevice::Open(std::string& error) {
  TerminalFacts facts;
  if (!StartTerminal(facts, error)) return nullptr;
  return std::make_unique<CursesTerminal>(facts);
}

}  // namespace rux
