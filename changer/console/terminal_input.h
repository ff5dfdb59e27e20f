#pragma once

#include <deque>

#include "changer/console/console_device.h"
#include "changer/console/key_decoder.h"

namespace rux {

// Reads the terminal's bytes and turns them into keys: a wait for the
// terminal's bytes or a recorded signal, and the bytes pushed into a
// KeyDecoder. It never touches the terminal's modes.
class TerminalInput {
 public:
  TerminalInput(int descriptor, const KeyDecoder::Settings& settings);

  enum class Wake { Key, Signal, Closed };
  // Waits until a key is ready (Key), a signal was recorded (Signal) or the
  // terminal is gone (Closed). A bare Esc is taken once the decoder's wait
  // has passed without more bytes.
  Wake Wait();
  // Reads whatever has arrived, without waiting.
  void ReadAvailable();
  // The oldest key read and not yet taken.
  bool HasKey() const { return !keys_.empty(); }
  KeyEvent TakeKey();
  bool BreakQueued() const;
  // Drops every key read but Ctrl-Break.
  void KeepOnlyBreak();
  // Drops the keys read and the bytes still held.
  void Discard();

 private:
  enum class Poll { Quiet, Read, Signal, Closed };
  // Polls for up to `timeoutMs` (-1: no limit); reads when bytes are there.
  Poll PollAndRead(int timeoutMs);
  void Collect();

  int descriptor_;
  KeyDecoder decoder_;
  std::deque<KeyEvent> keys_;
};

}  // namespace rux
