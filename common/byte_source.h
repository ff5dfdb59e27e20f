#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "common/record_format.h"

namespace rux {

// The block size of every source and destination: each read asks for at
// most one block, each write but the last is one block.
inline constexpr std::size_t FileBufferSize = 128;

// What the reading rules consume: a stream of bytes read a block at a time
// into one buffer, so that the rules scan runs of buffered bytes, not single
// bytes. Only the read of the next block is left to the kind of source.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // The buffered bytes not yet consumed: at least one, or none at the
  // physical end. Valid until the next call on the source.
  std::string_view Window() {
    if (next_ == end_ && !atEnd_) ReadNextBlock();
    return {buffer_ + next_, end_ - next_};
  }
  // Consumes the first `count` bytes of the window (at most its size).
  void Consume(std::size_t count) { next_ += std::min(count, end_ - next_); }

  // Where the first CR or Ctrl-Z of the window stands, or its size: the
  // bytes at which the reading rules stop.
  std::size_t StopInWindow() {
    const std::string_view window = Window();
    return FirstOf(CtrlZ, window.substr(0, FirstOf(CR, window)));
  }
  // The same with an LF a stop too, for listings whose lines may end in it.
  std::size_t LineStopInWindow() {
    const std::string_view window = Window();
    return FirstOf(LF, window.substr(0, StopInWindow()));
  }

  // The next byte (0 to 255) without consuming it, or -1 at the physical end.
  int Peek() {
    const std::string_view window = Window();
    return window.empty() ? -1 : static_cast<unsigned char>(window.front());
  }
  // Consumes the byte that Peek shows; does nothing at the physical end.
  void Skip() {
    if (!Window().empty()) Consume(1);
  }

  // The next `count` bytes (at most FileBufferSize) without consuming them:
  // fewer only at the physical end. Short reads are topped up in the buffer,
  // so every reader looks ahead this one way.
  std::string_view Lookahead(std::size_t count);

 protected:
  // Reads up to `size` bytes (at most one block) into `into` and returns how
  // many came: fewer when no more are ready, none only at the physical end.
  virtual std::size_t Read(char* into, std::size_t size) = 0;
  // Forgets what is buffered: the next look reads from the source anew.
  void Restart() {
    next_ = end_ = 0;
    atEnd_ = false;
  }
  // Forgets what is buffered: the source is at its physical end.
  void EndHere() {
    next_ = end_ = 0;
    atEnd_ = true;
  }
  // How many buffered bytes are not yet consumed.
  std::size_t Unconsumed() const { return end_ - next_; }

 private:
  // Where `byte` first stands in `bytes`, or their size.
  static std::size_t FirstOf(unsigned char byte, std::string_view bytes) {
    const void* at = bytes.empty() ? nullptr : std::memchr(bytes.data(), byte, bytes.size());
    return at == nullptr ? bytes.size()
                         : static_cast<std::size_t>(static_cast<const char*>(at) - bytes.data());
  }
  // Reads into the buffer after the bytes it holds; the physical end stays
  // the end, so reading past it goes on without asking the source again.
  void ReadMore();
  void ReadNextBlock() {
    next_ = end_ = 0;
    ReadMore();
  }

  char buffer_[FileBufferSize] = {};
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
};

}  // namespace rux
