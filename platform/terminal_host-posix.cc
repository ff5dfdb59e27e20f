/*
 * Opens the process's terminal by its device path, reads its erase character, and waits on the
 * terminal together with the signal descriptor. The wait polls both and reads the terminal first.
 * A signal is reported only when no bytes were taken, so pending input wins, and the signal
 * descriptor is not drained here.
 */
#include "platform/terminal_host.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/signal_wake-posix.h"

namespace rux {

namespace {

constexpr char TtyPath[] = "/dev/tty";

}  // namespace

ControllingTerminal OpenControllingTerminal() {
  const int fd = open(TtyPath, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  std::FILE* stream = fdopen(fd, "r+");
  if (stream == nullptr) {
    // fdopen takes over the descriptor only when it succeeds, so this path has to close it itself.
    close(fd);
    return {};
  }
  return {stream, fd};
}

std::optional<unsigned char> TerminalEraseCharacter(int descriptor) {
  termios modes = {};
  if (tcgetattr(descriptor, &modes) != 0) return std::nullopt;
  return modes.c_cc[VERASE];
}

TerminalBytes WaitForTerminalBytes(int descriptor, char* buffer, std::size_t size, int timeoutMs) {
  using Wake = TerminalBytes::Wake;
  pollfd fds[2] = {{descriptor, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
  const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
  const int ready = poll(fds, count, timeoutMs);
  if (ready < 0) return {errno == EINTR ? Wake::Signal : Wake::Closed};
  if (ready == 0) return {Wake::Quiet};
  if (fds[0].revents & POLLIN) {
    const ssize_t got = read(descriptor, buffer, size);
    if (got > 0) return {Wake::Input, static_cast<std::size_t>(got)};
    if (got == 0 || (errno != EINTR && errno != EAGAIN)) return {Wake::Closed};
  } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    return {Wake::Closed};
  }
  return {count == 2 && (fds[1].revents & POLLIN) ? Wake::Signal : Wake::Input};
}

}  // namespace rux
