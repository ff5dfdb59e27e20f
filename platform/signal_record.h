#pragma once

namespace rux {

// Signals that end, pause or resize a full-screen program, recorded by
// handlers that do nothing else, and acted on by the program's own loop.

// Installs the recording handlers for SIGINT, SIGQUIT, SIGTERM, SIGHUP,
// SIGTSTP and SIGWINCH, without SA_RESTART, so that a wait in progress
// returns with EINTR. Call it before any terminal library starts, so that
// none of its handlers is left. On Windows the console's events stand for
// the signals: Ctrl-C and Ctrl-Break for SIGINT, a closed console for
// SIGHUP, a logoff or shutdown for SIGTERM; nothing suspends or resizes.
void InstallSignalRecorder();

// The stop signal recorded first and not yet taken (SIGINT, SIGQUIT,
// SIGTERM or SIGHUP), or 0. It stays recorded.
int PendingStopSignal();

// True when `signal` is the interrupt (Ctrl-C), which the program takes as
// a key rather than as its end.
bool IsInterruptSignal(int signal);

// True once, for each SIGTSTP and for each SIGWINCH recorded since the last call.
bool TakeSuspendRequest();
bool TakeResizeRequest();

// Forgets the wakes of the signals recorded so far, once they are taken: a
// wait for input then returns for a new signal only.
void DrainSignalWake();

// Ends the process by `signal` as it would have ended without the program:
// its default action back, unblocked, and raised. Returns only when that
// action does not end the process.
void EndBySignal(int signal);

// Stops the process as a suspend request would have without the program,
// and returns once it is resumed, with suspend requests recorded again.
void SuspendUntilResumed();

}  // namespace rux
