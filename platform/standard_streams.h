#pragma once

#include <string_view>

namespace rux {

// The standard streams, as the descriptors of the file layer.
inline constexpr int StandardInput = 0;
inline constexpr int StandardOutput = 1;
inline constexpr int StandardError = 2;

// Puts the standard streams in binary mode, and makes binary the mode of
// every file opened later: every byte goes out as written, a line end
// included. Called first thing in each program.
void UseBinaryStreams();

// True when `fd` is a terminal.
bool IsTerminal(int fd);

// The size of the terminal window on `fd`, in character cells; 0 by 0 when
// `fd` is no terminal or the terminal reports no size.
struct WindowSize {
  int width = 0;   // columns
  int height = 0;  // rows
};
WindowSize TerminalWindowSize(int fd);

// Writes all of `bytes` to `fd`, retrying short writes and interrupted
// ones. Returns 0, or the errno of the write that failed (ENOSPC when one
// took nothing); what was taken before stays written.
int WriteAllOf(int fd, std::string_view bytes);

// The same, for a caller that needs no reason: false when a write failed.
inline bool WriteWhole(int fd, std::string_view bytes) { return WriteAllOf(fd, bytes) == 0; }

}  // namespace rux
