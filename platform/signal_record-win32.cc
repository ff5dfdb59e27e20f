#include "platform/signal_record.h"

#include <windows.h>

#include <csignal>

#include "platform/signal_wake-win32.h"

namespace rux {

namespace {

// Windows has no hangup signal; the closed console stands for one, with
// the number it has elsewhere.
constexpr int HangupSignal = 1;

volatile LONG stopSignal = 0;
HANDLE wakeEvent = nullptr;

int SignalOf(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return SIGINT;
    case CTRL_CLOSE_EVENT:
      return HangupSignal;
    default:  // logoff, shutdown
      return SIGTERM;
  }
}

// Runs on a thread of its own that the console starts for each event; it
// only records and wakes the program's loop. A closed console, a logoff or
// a shutdown ends the process once this returns: it waits, so that the
// loop can clean up and end the run itself in the time the system allows.
BOOL WINAPI Record(DWORD event) {
  InterlockedCompareExchange(&stopSignal, SignalOf(event), 0);
  if (wakeEvent != nullptr) SetEvent(wakeEvent);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void InstallSignalRecorder() {
  if (wakeEvent == nullptr) wakeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(Record, TRUE);
}

int PendingStopSignal() { return stopSignal; }

bool IsInterruptSignal(int signal) { return signal == SIGINT; }

// Windows stops no console program, and a resize arrives as console input.
bool TakeSuspendRequest() { return false; }
bool TakeResizeRequest() { return false; }

void DrainSignalWake() {
  if (wakeEvent != nullptr) ResetEvent(wakeEvent);
}

// A console program that the console's events end exits with this status:
// the end it would have had without the program.
void EndBySignal(int) {
  SetConsoleCtrlHandler(Record, FALSE);
  ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

void SuspendUntilResumed() {}

void* SignalWakeEvent() { return wakeEvent; }

}  // namespace rux
