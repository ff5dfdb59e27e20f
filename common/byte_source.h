#pragma once

namespace rux {

// What the reading rules consume: a stream of bytes with one byte of look-ahead.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte (0 to 255) without consuming it, or -1 at the physical end.
  virtual int Peek() = 0;
  // Consumes the byte that Peek returned; does nothing at the physical end.
  virtual void Skip() = 0;
};

}  // namespace rux
