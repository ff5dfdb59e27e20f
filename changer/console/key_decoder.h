#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "changer/console/console_device.h"

namespace rux {

// Turns the bytes a terminal sends into the keys of a PC keyboard: cursor
// and function keys in every common form as extended scan codes, Alt with a
// letter, digit, "-" or "=" (when the terminal reports Alt itself) as the
// BIOS's extended codes, Ctrl-C as the Ctrl-Break key, typed characters as
// code page 437 codes. Sequences that mean nothing here are swallowed whole;
// a byte that cannot be taken is dropped. It reads no terminal itself: the
// caller polls, reads and pushes, and calls Force when the bare-Esc wait has
// passed.
class KeyDecoder {
 public:
  struct Settings {
    // The locale's character set is UTF-8; else bytes are taken in the
    // locale's own 8-bit set (through btowc, at the time they are decoded).
    bool utf8;
    int erase;          // the terminal's erase character (termios VERASE), or -1
    int escapeDelayMs;  // how long a lone Esc waits for the rest of a sequence
  };
  explicit KeyDecoder(const Settings& settings) : settings_(settings) {}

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
  // Typed text: gathers the bytes of one character of the locale's set.
  void TakeByte(std::uint8_t byte);
  // A byte below 128 or a whole character, into the sequence being gathered.
  void TakeUnit(char32_t unit);
  void EndCsi(char32_t final);
  void EndSs3(char32_t final);
  // Esc, then the text of the held sequence after its Escs, as typed keys.
  void TypeHeld();
  void Release();

  // The keys that a typed unit or a coded key ("CSI code ; mod u") gives;
  // `alt` is an Esc typed before it.
  void Type(char32_t unit, bool alt);
  void TypeCoded(long code, long modifiers, bool alt);

  Settings settings_;
  std::deque<KeyEvent> ready_;
  char32_t character_ = 0;  // the UTF-8 character so far
  int length_ = 0;          // its length in bytes
  int continuations_ = 0;   // the bytes that it still lacks
  enum class Held : std::uint8_t { None, Esc, Csi, Linux, Ss3 };
  Held held_ = Held::None;
  bool altEsc_ = false;     // an Esc came before the held one
  std::string parameters_;  // a CSI's parameters, an SS3's modifier
  bool broken_ = false;     // a CSI that no key sends: it is dropped
};

// The bare-Esc wait: ESCDELAY when it is a decimal from 0 to 10000, else
// 100 ms (also when `value` is null).
int EscapeDelayFromEnvironment(const char* value);

}  // namespace rux
