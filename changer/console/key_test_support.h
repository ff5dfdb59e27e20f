#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "changer/console/console_device.h"
#include "changer/console/key_decoder.h"

namespace rux {

// What the key tests share: keys written short and shown by name, and the
// terminal decoder driven as a read loop drives it.

inline void PrintTo(const KeyEvent& key, std::ostream* out) {
  switch (key.kind) {
    case KeyEvent::Kind::Plain:
      *out << "Plain(" << int{key.code} << ")";
      break;
    case KeyEvent::Kind::Extended:
      *out << "Extended(" << int{key.code} << ")";
      break;
    case KeyEvent::Kind::Break:
      *out << "Break";
      break;
  }
}

namespace key_test {

using Keys = std::vector<KeyEvent>;

inline KeyEvent P(std::uint8_t code) { return {KeyEvent::Kind::Plain, code}; }
inline KeyEvent X(std::uint8_t scan) { return {KeyEvent::Kind::Extended, scan}; }
inline const KeyEvent Brk = {KeyEvent::Kind::Break, 0};

inline constexpr int NoErase = -1;
inline constexpr int Delay = 100;

// Everything the decoder gives for `bytes`, pushed in pieces of `piece`
// bytes (0: all at once), taking keys after each push as a terminal's read
// loop does, and forcing once at the end when bytes are still held.
inline Keys Decode(KeyDecoder& decoder, const std::string& bytes, std::size_t piece = 0) {
  Keys keys;
  const std::size_t step = piece == 0 ? bytes.size() : piece;
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    decoder.Push(bytes.data() + at, std::min(step, bytes.size() - at));
    while (const auto key = decoder.Next()) keys.push_back(*key);
  }
  if (decoder.Waiting()) {
    if (const auto key = decoder.Force()) keys.push_back(*key);
    while (const auto key = decoder.Next()) keys.push_back(*key);
  }
  EXPECT_FALSE(decoder.Waiting());
  return keys;
}

inline Keys Decode(const std::string& bytes, bool utf8 = true, int erase = NoErase,
                   std::size_t piece = 0) {
  KeyDecoder decoder({utf8, erase, Delay});
  return Decode(decoder, bytes, piece);
}

}  // namespace key_test
}  // namespace rux
