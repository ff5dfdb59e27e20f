#pragma once

namespace rux {

// The event (a HANDLE) that is set whenever a console event is recorded,
// for the console wait beside the input handle on Windows, where there is
// no descriptor to poll: DrainSignalWake resets it. Null before
// InstallSignalRecorder.
void* SignalWakeEvent();

}  // namespace rux
