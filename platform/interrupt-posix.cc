#include "platform/interrupt.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/exit_codes.h"
#include "platform/host_file.h"
#include "platform/standard_streams.h"

namespace rux {

namespace {

// What each stop signal did before: a sanitizer's fault handler is put
// back for a real fault.
struct sigaction previousAction[NSIG];

bool IsFault(int signalNumber) {
  return signalNumber == SIGSEGV || signalNumber == SIGBUS || signalNumber == SIGFPE ||
         signalNumber == SIGILL;
}

void OnCtrlC(int, siginfo_t*, void*) {
  DiscardPendingTemporary();
  // A signal-time end: nothing but the temporary's removal is safe here.
  _exit(static_cast<int>(ExitCode::Break));
}

void OnStop(int signalNumber, siginfo_t* info, void*) {
  DiscardPendingTemporary();
  // A real fault strikes again when the handler returns, now under the
  // earlier action (a sanitizer's report) and with its true address.
  if (IsFault(signalNumber) && info != nullptr && info->si_code > 0) {
    sigaction(signalNumber, &previousAction[signalNumber], nullptr);
    return;
  }
  // Anything sent ends the process by that signal, as it would have.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signalNumber, &byDefault, nullptr);
  raise(signalNumber);
}

// The signals that end a process by default and can be caught, SIGINT
// last; a fixed list, so that setting them up needs no heap.
struct StopSignalList {
  int numbers[NSIG];
  int count = 0;
  void Add(int s) { numbers[count++] = s; }
  const int* begin() const { return numbers; }
  const int* end() const { return numbers + count; }
};

StopSignalList StopSignals() {
  StopSignalList signals;
  for (int s : {SIGHUP, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                SIGPOLL, SIGSYS, SIGTRAP, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
    signals.Add(s);
#ifdef SIGSTKFLT
  signals.Add(SIGSTKFLT);
#endif
#ifdef SIGPWR
  signals.Add(SIGPWR);
#endif
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) signals.Add(s);
  signals.Add(SIGINT);
  return signals;
}

char resetCode[ResetCodeCapacity];
std::size_t resetSize = 0;

void ResetAndDie(int signalNumber) {
  DiscardPendingTemporary();
  if (resetSize > 0) {
    ssize_t ignored = write(StandardOutput, resetCode, resetSize);
    (void)ignored;
  }
  // SA_RESETHAND has put the default action back: end by the same signal.
  raise(signalNumber);
}

}  // namespace

void InstallConverterInterrupts() {
  const StopSignalList stops = StopSignals();
  // While one stop signal is handled the others wait, so the temporary is
  // removed by one handler only.
  sigset_t others;
  sigemptyset(&others);
  for (int s : stops) sigaddset(&others, s);
  // Each handler goes in with the call that reads the action before it; a
  // signal that was ignored gets its SIG_IGN back at once. They wait while
  // this goes on, so one that was ignored is dropped, not handled.
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &others, &before);
  for (int s : stops) {
    struct sigaction action {};
    action.sa_sigaction = s == SIGINT ? OnCtrlC : OnStop;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    action.sa_mask = others;
    sigdelset(&action.sa_mask, s);
    if (sigaction(s, &action, &previousAction[s]) != 0) continue;
    if (previousAction[s].sa_handler == SIG_IGN) sigaction(s, &previousAction[s], nullptr);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

void IgnoreBrokenPipe() { signal(SIGPIPE, SIG_IGN); }

void InstallResetOnStop(std::string_view reset) {
  resetSize = std::min(reset.size(), ResetCodeCapacity);
  std::memcpy(resetCode, reset.data(), resetSize);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action = {};
    action.sa_handler = ResetAndDie;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
  }
}

}  // namespace rux
