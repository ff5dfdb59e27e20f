#pragma once

namespace rux {

// Signal handling of the converters, installed before any file is touched:
// Ctrl-C (SIGINT) removes the pending temporary and ends with exit code 255
// and no message; SIGTERM and SIGHUP remove it and then end by the same
// signal.
void InstallConverterInterrupts();

}  // namespace rux
