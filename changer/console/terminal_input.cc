#include "changer/console/terminal_input.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

#include "platform/signal_record.h"

namespace rux {

namespace {

constexpr std::size_t ReadChunk = 256;
constexpr int NoTimeout = -1;

}  // namespace

TerminalInput::TerminalInput(int descriptor, const KeyDecoder::Settings& settings)
    : descriptor_(descriptor), decoder_(settings) {}

TerminalInput::Wake TerminalInput::Wait() {
  for (;;) {
    Collect();
    if (!keys_.empty()) return Wake::Key;
    const bool waiting = decoder_.Waiting();
    switch (PollAndRead(waiting ? decoder_.EscapeDelayMs() : NoTimeout)) {
      case Poll::Closed:
        return Wake::Closed;
      case Poll::Signal:
        return Wake::Signal;
      case Poll::Read:
        break;
      case Poll::Quiet:
        // The wait passed with the start of a sequence and nothing more:
        // take what is held as it stands.
        if (waiting) {
          if (auto key = decoder_.Force()) keys_.push_back(*key);
        }
        break;
    }
  }
}

void TerminalInput::ReadAvailable() {
  PollAndRead(0);
  Collect();
}

KeyEvent TerminalInput::TakeKey() {
  const KeyEvent key = keys_.front();
  keys_.pop_front();
  return key;
}

bool TerminalInput::BreakQueued() const {
  for (const KeyEvent& key : keys_)
    if (key.kind == KeyEvent::Kind::Break) return true;
  return false;
}

void TerminalInput::KeepOnlyBreak() {
  std::erase_if(keys_, [](const KeyEvent& key) { return key.kind != KeyEvent::Kind::Break; });
}

void TerminalInput::Discard() {
  ReadAvailable();
  decoder_.Force();
  Collect();
  keys_.clear();
}

TerminalInput::Poll TerminalInput::PollAndRead(int timeoutMs) {
  pollfd fds[2] = {{descriptor_, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
  const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
  const int ready = poll(fds, count, timeoutMs);
  if (ready < 0) return errno == EINTR ? Poll::Signal : Poll::Closed;
  if (ready == 0) return Poll::Quiet;
  if (fds[0].revents & POLLIN) {
    char bytes[ReadChunk];
    const ssize_t got = read(descriptor_, bytes, sizeof bytes);
    if (got > 0) {
      decoder_.Push(bytes, static_cast<std::size_t>(got));
      return Poll::Read;
    }
    if (got == 0 || (errno != EINTR && errno != EAGAIN)) return Poll::Closed;
  } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    return Poll::Closed;
  }
  return count == 2 && (fds[1].revents & POLLIN) ? Poll::Signal : Poll::Read;
}

void TerminalInput::Collect() {
  while (auto key = decoder_.Next()) keys_.push_back(*key);
}

}  // namespace rux
