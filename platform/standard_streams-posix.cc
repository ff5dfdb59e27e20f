/*
 * Serves the standard streams through POSIX descriptor calls, resuming short writes until no bytes
 * are left.
 */
#include "platform/standard_streams.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace rux {

// Files and streams take their bytes as they are here.
void UseBinaryStreams() {}

bool IsTerminal(int fd) { return isatty(fd) == 1; }

WindowSize TerminalWindowSize(int fd) {
  winsize size = {};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

int WriteAllOf(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // A write of zero sets no errno, and trying again could loop forever.
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace rux
