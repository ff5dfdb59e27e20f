#pragma once

namespace rux {

// Signals that end, pause or resize a full-screen program, recorded by
// handlers that do nothing else, and acted on by the program's own loop.

// Installs the recording handlers for SIGINT, SIGQUIT, SIGTERM, SIGHUP,
// SIGTSTP and SIGWINCH, without SA_RESTART, so that a wait in progress
// returns with EINTR. Call it before any terminal library starts, so that
// none of its handlers is left.
void InstallSignalRecorder();

// The stop signal recorded first and not yet taken (SIGINT, SIGQUIT,
// SIGTERM or SIGHUP), or 0. It stays recorded.
int PendingStopSignal();

// True once, for each SIGTSTP and for each SIGWINCH recorded since the last call.
bool TakeSuspendRequest();
bool TakeResizeRequest();

// A descriptor that becomes readable whenever a signal is recorded, for
// poll beside the terminal; Drain empties it after a wake.
int SignalWakeDescriptor();
void DrainSignalWake();

// Puts the default action back for `signal` and unblocks it, so that
// raising it acts as it would have without the program.
void RestoreDefaultAction(int signal);

// Puts a recording handler back for `signal` (after a child's time with the
// signal ignored).
void RecordSignal(int signal);

}  // namespace rux
