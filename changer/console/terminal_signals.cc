#include "changer/console/terminal_signals.h"

#include "changer/console/terminal_device.h"
#include "changer/console/terminal_modes.h"
#include "common/stop.h"
#include "platform/signal_record.h"

namespace rux {

namespace {

// Ctrl-Z from outside: the shell gets its terminal while the program stops.
void StopUntilResumed() {
  LeaveTerminalForStop();
  SuspendUntilResumed();
  TakeTerminalBackAfterStop();
}

}  // namespace

SignalOutcome TakeSignals() {
  SignalOutcome outcome;
  DrainSignalWake();
  const int stop = PendingStopSignal();
  if (IsInterruptSignal(stop))
    outcome.interrupt = true;
  else if (stop != 0) {
    RestoreTerminal();  // whether or not the stop hook has been set yet
    StopBySignal(stop);
  }
  if (TakeSuspendRequest()) {
    StopUntilResumed();
    outcome.repaint = true;
  }
  if (TakeResizeRequest()) {
    ResizeToTerminal();
    outcome.repaint = true;
  }
  return outcome;
}

}  // namespace rux
