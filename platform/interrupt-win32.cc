#include "platform/interrupt.h"

#include <windows.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "platform/exit_codes.h"
#include "platform/handle_write-win32.h"
#include "platform/host_file.h"

namespace rux {

namespace {

// The console runs these on a thread of its own for each event. Ctrl-C and
// Ctrl-Break end a converter with 255, as the interrupt does elsewhere; a
// closed console, a logoff or a shutdown goes on to the system's own end
// once the temporary is gone.
BOOL WINAPI OnConverterEvent(DWORD event) {
  DiscardPendingTemporary();
  // At once, as _exit does elsewhere: the run's own thread may hold a lock
  // of the C runtime that an orderly exit would wait for.
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(ExitCode::Break));
  }
  return FALSE;
}

// A fault or an abort removes the temporary too, then ends the process as
// it would have.
LONG WINAPI OnFault(EXCEPTION_POINTERS*) {
  DiscardPendingTemporary();
  return EXCEPTION_CONTINUE_SEARCH;
}

void OnAbort(int signal) {
  DiscardPendingTemporary();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

char resetCode[ResetCodeCapacity];
std::size_t resetSize = 0;

// The colours put back, then the end the event has without us.
BOOL WINAPI ResetOnEvent(DWORD) {
  DiscardPendingTemporary();
  if (resetSize > 0) {
    WriteAllToHandle(GetStdHandle(STD_OUTPUT_HANDLE),
                     reinterpret_cast<const unsigned char*>(resetCode), resetSize);
  }
  return FALSE;
}

}  // namespace

// A process started with Ctrl-C ignored never sees the event: the
// console's own flag keeps it so.
void InstallConverterInterrupts() {
  SetConsoleCtrlHandler(OnConverterEvent, TRUE);
  SetUnhandledExceptionFilter(OnFault);
  if (std::signal(SIGABRT, OnAbort) == SIG_IGN) std::signal(SIGABRT, SIG_IGN);
}

// A write to a pipe whose reader has gone fails on Windows: nothing to
// ignore.
void IgnoreBrokenPipe() {}

void InstallResetOnStop(std::string_view reset) {
  resetSize = std::min(reset.size(), ResetCodeCapacity);
  std::memcpy(resetCode, reset.data(), resetSize);
  SetConsoleCtrlHandler(ResetOnEvent, TRUE);
}

}  // namespace rux
