// The key decoder under arbitrary terminal bytes, pushed in arbitrary
// pieces with the bare-Esc wait running out at arbitrary moments: the
// Ctrl-Break key only where a Ctrl-C was typed (as byte 3, when no CSI key
// such as "ESC [ 99 ; 5 u" may spell it), never more keys than bytes,
// no key code 0, no extended key 13 (which would end a pick as Enter does),
// and nothing held once a forced take has been drained.
//
// Input: a settings byte (bit 0: UTF-8; the rest picks the erase
// character), then operations: 0 forces, any other value pushes that many
// of the following bytes (mod 16, plus 1).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "changer/console/key_decoder.h"

namespace {

constexpr std::uint8_t CtrlC = 3;
constexpr std::uint8_t PickEnd = 13;
constexpr std::size_t MaxPiece = 16;
constexpr int Erases[] = {-1, 8, 127, 21, 3, 0};

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "key_decoder_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t settings = *data++;
  --size;
  rux::KeyDecoder decoder({(settings & 1) != 0, Erases[(settings >> 1) % std::size(Erases)], 100});
  std::size_t bytes = 0, ctrlCs = 0, keys = 0, breaks = 0;
  bool csi = false;
  auto take = [&](const rux::KeyEvent& key) {
    ++keys;
    if (key.kind == rux::KeyEvent::Kind::Break) {
      ++breaks;
      return;
    }
    Check(key.code != 0, "a key with code 0");
    Check(key.kind != rux::KeyEvent::Kind::Extended || key.code != PickEnd, "an extended key 13");
  };
  auto drain = [&] {
    while (const auto key = decoder.Next()) take(*key);
  };
  while (size > 0) {
    const std::uint8_t op = *data++;
    --size;
    if (op == 0) {
      if (const auto key = decoder.Force()) take(*key);
      drain();
      Check(!decoder.Waiting(), "bytes held after a forced take");
      continue;
    }
    const std::size_t piece = std::min<std::size_t>(op % MaxPiece + 1, size);
    for (std::size_t i = 0; i < piece; ++i) {
      ctrlCs += data[i] == CtrlC;
      csi = csi || data[i] == '[';
    }
    decoder.Push(reinterpret_cast<const char*>(data), piece);
    bytes += piece;
    data += piece;
    size -= piece;
    drain();
  }
  if (const auto key = decoder.Force()) take(*key);
  drain();
  Check(!decoder.Waiting(), "bytes held after a forced take");
  Check(csi || breaks <= ctrlCs, "a break without a Ctrl-C");
  Check(keys <= bytes, "more keys than bytes");
  return 0;
}
