#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>

namespace rux {

// What the terminal back end asks of the host's controlling terminal:
// opening it, its erase character, and the wait for its bytes beside the
// recorded signals. Its window size is TerminalWindowSize's.

// The controlling terminal, open for reading and writing: as a stream for
// the terminal library, and as the descriptor under it.
struct ControllingTerminal {
  std::FILE* stream = nullptr;
  int descriptor = -1;
};

// Opens the controlling terminal (never making it the controlling one of
// a process without one). Returns one with a null stream when there is none.
ControllingTerminal OpenControllingTerminal();

// The erase character of the terminal's current modes, or nothing when
// they cannot be read.
std::optional<unsigned char> TerminalEraseCharacter(int descriptor);

// What a wait for the terminal's bytes ended with.
struct TerminalBytes {
  enum class Wake {
    Quiet,   // the time passed with nothing to read and no signal
    Input,   // `got` bytes read (none when the read was interrupted)
    Signal,  // a signal was recorded
    Closed,  // the terminal is gone
  };
  Wake wake = Wake::Quiet;
  std::size_t got = 0;
};

// Waits up to `timeoutMs` milliseconds (-1: no limit) for bytes on the
// terminal `descriptor` or a recorded signal, and reads up to `size` of
// the bytes that have arrived into `buffer`.
TerminalBytes WaitForTerminalBytes(int descriptor, char* buffer, std::size_t size, int timeoutMs);

}  // namespace rux
