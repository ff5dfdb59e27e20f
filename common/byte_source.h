#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "common/byte_scan.h"
#include "common/record_format.h"

namespace rux {

// What the reading rules consume: a stream of bytes seen through a window of
// what can be taken without waiting, so that rules scan runs, not bytes. The
// window itself is plain data; only loading the next bytes is virtual, so a
// rule pays for a call once per load, not once per look. A load larger than
// NotableBytes::MaxSize is shown in parts of that size.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // The next bytes, without consuming them: at least one, or none at the
  // physical end. Valid until the next call on the source.
  std::string_view Window() {
    if (next_ == end_) Advance();
    return {next_, static_cast<std::size_t>(end_ - next_)};
  }
  // Consumes the first `count` bytes of the window (at most its size).
  void Consume(std::size_t count) {
    next_ += std::min(count, static_cast<std::size_t>(end_ - next_));
  }
  // The same for a count known to be within the window, as a stop search
  // of it gives.
  void ConsumeWithin(std::size_t count) { next_ += count; }

  // Where the first CR or Ctrl-Z among the window's first `limit` bytes
  // stands, or the size of that part: the bytes at which the reading rules
  // stop.
  std::size_t StopInWindow(std::size_t limit = NotableBytes::MaxSize) {
    return NextStop(false, limit);
  }
  // The same, with an LF a stop too, over the whole window.
  std::size_t LineStopInWindow() { return NextStop(true, NotableBytes::MaxSize); }

  // Whether a stop search has passed over a byte above 127 since the last
  // ClearHighByteMark: when not, the bytes it passed were all ASCII.
  bool HighBytePassed() const { return highBytePassed_; }
  void ClearHighByteMark() { highBytePassed_ = false; }

  // The next byte (0 to 255) without consuming it, or -1 at the physical end.
  int Peek() {
    std::string_view window = Window();
    return window.empty() ? -1 : static_cast<unsigned char>(window.front());
  }
  // Consumes the byte that Peek shows; does nothing at the physical end.
  void Skip() {
    if (!Window().empty()) Consume(1);
  }

 protected:
  // Called when the window is empty: shows the next bytes with SetWindow,
  // or leaves the window empty at the physical end.
  virtual void Load() = 0;
  void SetWindow(const char* begin, const char* end) {
    loadEnd_ = end;
    ShowPart(begin);
  }
  // Where the window starts, for sources that count what was consumed.
  const char* WindowStart() const { return next_; }

 private:
  void Advance() {
    if (end_ != loadEnd_) {
      ShowPart(end_);
    } else {
      Load();
    }
  }
  void ShowPart(const char* begin) {
    const auto size = std::min(static_cast<std::size_t>(loadEnd_ - begin), NotableBytes::MaxSize);
    part_ = begin;
    next_ = begin;
    end_ = begin + size;
    notable_.Mark(begin, size);
  }
  std::size_t NextStop(bool lfStops, std::size_t limit) {
    const auto from = static_cast<std::size_t>(next_ - part_);
    const std::size_t to = from + std::min(limit, static_cast<std::size_t>(end_ - next_));
    std::size_t at = std::min(notable_.NextStopFrom(from), to);
    // LF ends lines only in listings that use it; there one search for it.
    if (lfStops && at > from) {
      if (const void* lf = std::memchr(part_ + from, LF, at - from))
        at = static_cast<std::size_t>(static_cast<const char*>(lf) - part_);
    }
    if (notable_.HighByteIn(from, at)) highBytePassed_ = true;
    return at - from;
  }

  const char* part_ = nullptr;  // the part of the load on show
  const char* next_ = nullptr;
  const char* end_ = nullptr;
  const char* loadEnd_ = nullptr;
  NotableBytes notable_;
  bool highBytePassed_ = false;
};

}  // namespace rux
