#include "common/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include "platform/host_file.h"

namespace rux {

namespace {

constexpr int CtrlCExitCode = 255;

void OnCtrlC(int) {
  DiscardPendingTemporary();
  _exit(CtrlCExitCode);
}

// The handler was reset to the default on entry and the signal is not
// blocked, so raising it again ends the process by that signal.
void OnTermination(int signalNumber) {
  DiscardPendingTemporary();
  raise(signalNumber);
}

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// While one stop signal is handled the others wait, so the temporary is
// removed by one handler only.
void Handle(int signalNumber, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  for (int other : StopSignals) {
    if (other != signalNumber) sigaddset(&action.sa_mask, other);
  }
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void InstallConverterInterrupts() {
  Handle(SIGINT, OnCtrlC, 0);
  Handle(SIGTERM, OnTermination, SA_RESETHAND | SA_NODEFER);
  Handle(SIGHUP, OnTermination, SA_RESETHAND | SA_NODEFER);
}

}  // namespace rux
