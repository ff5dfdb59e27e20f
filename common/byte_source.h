#pragma once

#include <cstddef>
#include <string_view>

namespace rux {

// What the reading rules consume: a stream of bytes seen through a window of
// what can be taken without waiting, so that rules scan runs, not bytes.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next bytes, without consuming them: at least one, or none at the
  // physical end. Valid until the next call on the source.
  virtual std::string_view Window() = 0;
  // Consumes the first `count` bytes of the window (at most its size).
  virtual void Consume(std::size_t count) = 0;

  // The next byte (0 to 255) without consuming it, or -1 at the physical end.
  int Peek() {
    std::string_view window = Window();
    return window.empty() ? -1 : static_cast<unsigned char>(window.front());
  }
  // Consumes the byte that Peek shows; does nothing at the physical end.
  void Skip() {
    if (!Window().empty()) Consume(1);
  }
};

}  // namespace rux
