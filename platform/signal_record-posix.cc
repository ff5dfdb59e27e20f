/*
 * Turns signals into flags that ordinary code collects later. The handler sets a flag and writes a
 * byte to a pipe, so a poll on the pipe's read end wakes up; stop signals stay recorded, while
 * suspend and resize requests are cleared when taken.
 */
#include "platform/signal_record.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/signal_wake-posix.h"

namespace rux {

namespace {

volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t suspendRequests = 0;
volatile std::sig_atomic_t resizeRequests = 0;
int wakePipe[2] = {-1, -1};

void Record(int signal) {
  // The write below may change errno, which the interrupted code may be about to read.
  const int savedErrno = errno;
  if (signal == SIGTSTP) {
    suspendRequests = 1;
  } else if (signal == SIGWINCH) {
    resizeRequests = 1;
  } else if (stopSignal == 0) {
    stopSignal = signal;
  }
  if (wakePipe[1] >= 0) {
    const char wake = 1;
    ssize_t ignored = write(wakePipe[1], &wake, 1);  // a full pipe already wakes
    (void)ignored;
  }
  errno = savedErrno;
}

constexpr int RecordedSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH};

// Puts the default action back for `signal` and unblocks it, so that
// raising it acts as it would have without the program.
void RestoreDefaultAction(int signal) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void RecordSignal(int signal) {
  struct sigaction action = {};
  action.sa_handler = Record;
  action.sa_flags = 0;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignalRecorder() {
  // Non-blocking, so that a full pipe cannot hang the handler and draining ends at an empty one.
  // Without a pipe the flags still work.
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    wakePipe[0] = wakePipe[1] = -1;
  }
  for (int signal : RecordedSignals) RecordSignal(signal);
}

int PendingStopSignal() { return stopSignal; }

bool IsInterruptSignal(int signal) { return signal == SIGINT; }

void EndBySignal(int signal) {
  RestoreDefaultAction(signal);
  raise(signal);
}

void SuspendUntilResumed() {
  // With Record still installed, the raise would only set the flag again.
  RestoreDefaultAction(SIGTSTP);
  raise(SIGTSTP);
  RecordSignal(SIGTSTP);
}

bool TakeSuspendRequest() {
  if (suspendRequests == 0) return false;
  suspendRequests = 0;
  return true;
}

bool TakeResizeRequest() {
  // A flag, not a count: three resizes before this call give one true.
  if (resizeRequests == 0) return false;
  resizeRequests = 0;
  return true;
}

int SignalWakeDescriptor() { return wakePipe[0]; }

void DrainSignalWake() {
  if (wakePipe[0] < 0) return;
  char buffer[64];
  // With 100 bytes waiting, reads return 64 and 36, then fail with EAGAIN.
  while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace rux
