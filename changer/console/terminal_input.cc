/*
 * Turns a terminal's raw bytes into a queue of keys. PollAndRead moves bytes from the descriptor
 * into the decoder, Collect moves finished keys from the decoder into keys_, and the other methods
 * take from, search or thin that queue. An unfinished sequence stays in the decoder between calls
 * until more bytes or Force settle it.
 */
#include "changer/console/terminal_input.h"

#include "platform/terminal_host.h"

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
    // Only a half-read sequence limits the wait; with nothing held the poll has no timeout.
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
  // The queue must not be empty, as front() on an empty deque is undefined: check HasKey first.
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
  // The key that Force may return is dropped, and Collect then fetches what the decoder still has
  // ready, so that clearing the queue removes it too.
  decoder_.Force();
  Collect();
  keys_.clear();
}

TerminalInput::Poll TerminalInput::PollAndRead(int timeoutMs) {
  char bytes[ReadChunk];
  const TerminalBytes waited = WaitForTerminalBytes(descriptor_, bytes, sizeof bytes, timeoutMs);
  switch (waited.wake) {
    case TerminalBytes::Wake::Quiet:
      return Poll::Quiet;
    case TerminalBytes::Wake::Signal:
      return Poll::Signal;
    case TerminalBytes::Wake::Closed:
      return Poll::Closed;
    case TerminalBytes::Wake::Input:
      break;
  }
  if (waited.got > 0) decoder_.Push(bytes, waited.got);
  return Poll::Read;
}

void TerminalInput::Collect() {
  while (auto key = decoder_.Next()) keys_.push_back(*key);
}

}  // namespace rux
