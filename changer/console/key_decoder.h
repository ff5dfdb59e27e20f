#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "changer/console/console_device.h"

struct TermKey;

namespace rux {

// Turns the bytes a terminal sends into the keys of a PC keyboard: cursor
// and function keys in every common form as extended scan codes, Ctrl-C as
// the Ctrl-Break key, typed characters as code page 437 codes. Sequences
// that mean nothing here are swallowed whole; a byte that cannot be taken
// is dropped. It reads no terminal itself: the caller polls, reads and
// pushes, and calls Force when the bare-Esc wait has passed.
class KeyDecoder {
 public:
  struct Settings {
    // The locale's character set is UTF-8; else bytes are taken in the
    // locale's own 8-bit set (through btowc, at the time they are decoded).
    bool utf8;
    int erase;          // the terminal's erase character (termios VERASE), or -1
    int escapeDelayMs;  // how long a lone Esc waits for the rest of a sequence
  };
  explicit KeyDecoder(const Settings& settings);
  ~KeyDecoder();
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  // Bytes as read from the terminal, any number, split anywhere.
  void Push(const char* bytes, std::size_t size);
  // The next complete key, or nothing for now (no bytes, or only the start
  // of a sequence).
  std::optional<KeyEvent> Next();
  // True when bytes are held that may still become a sequence: after Next
  // gave nothing, the caller waits escapeDelayMs for more, then calls Force.
  bool Waiting() const;
  // Takes what is held as it stands (a bare Esc, Esc then the text of a cut
  // sequence), or nothing when that means no key.
  std::optional<KeyEvent> Force();

  int EscapeDelayMs() const { return settings_.escapeDelayMs; }

 private:
  // Passes one byte on towards libtermkey, holding what it cannot take yet.
  void Filter(std::uint8_t byte);
  // Gathers control sequences whole, rewriting or dropping the forms that
  // libtermkey cannot take.
  void Match(char byte);
  enum class Held : std::uint8_t { None, Esc, Csi, Ss3 };
  void Hold(Held kind, char byte);
  // Ends the held sequence and returns its bytes.
  std::string Release();
  // Queues whole units for libtermkey; `force` makes it take them at once
  // as they stand.
  void Emit(const std::string& bytes, bool force);
  // Pushes what has passed the filters into libtermkey.
  void Hand();
  // Moves the keys that the held bytes make into ready_; with `force`, the
  // held start of a sequence too.
  void Drain(bool force);

  Settings settings_;
  TermKey* termKey_;
  std::deque<KeyEvent> ready_;
  std::string character_;  // the bytes of a UTF-8 character so far
  int continuations_ = 0;  // the bytes that it still lacks
  Held heldKind_ = Held::None;
  std::string held_;          // the start of a control sequence, its Alt Esc included
  std::size_t csiStart_ = 0;  // where its parameters begin
  bool heldBroken_ = false;   // a sequence that no key sends: it is dropped
  std::string toLibrary_;     // bytes ready for libtermkey
};

// The bare-Esc wait: ESCDELAY when it is a decimal from 0 to 10000, else
// 100 ms (also when `value` is null).
int EscapeDelayFromEnvironment(const char* value);

}  // namespace rux
