#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace rux {

// What the reading rules consume: a stream of bytes seen through a window of
// what can be taken without waiting, so that rules scan runs, not bytes. The
// window itself is plain data; only loading the next bytes is virtual, so a
// rule pays for a call once per load, not once per look.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // The next bytes, without consuming them: at least one, or none at the
  // physical end. Valid until the next call on the source.
  std::string_view Window() {
    if (next_ == end_) Load();
    return {next_, static_cast<std::size_t>(end_ - next_)};
  }
  // Consumes the first `count` bytes of the window (at most its size).
  void Consume(std::size_t count) {
    next_ += std::min(count, static_cast<std::size_t>(end_ - next_));
  }

  // Where the first CR or Ctrl-Z of the window stands, or its size: the
  // bytes at which the reading rules stop. A load is searched for its
  // Ctrl-Z once, so a line costs one search for its CR.
  std::size_t StopInWindow() {
    if (ctrlZ_ != nullptr && ctrlZ_ < next_) ctrlZ_ = Find(CtrlZByte, next_, end_);
    const char* limit = ctrlZ_ != nullptr ? ctrlZ_ : end_;
    const char* cr = Find(CrByte, next_, limit);
    return static_cast<std::size_t>((cr != nullptr ? cr : limit) - next_);
  }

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
    next_ = begin;
    end_ = end;
    ctrlZ_ = Find(CtrlZByte, begin, end);
  }
  // Where the window starts, for sources that count what was consumed.
  const char* WindowStart() const { return next_; }

 private:
  static constexpr char CrByte = 13;
  static constexpr char CtrlZByte = 26;
  static const char* Find(char byte, const char* begin, const char* end) {
    if (begin == end) return nullptr;
    return static_cast<const char*>(
        std::memchr(begin, byte, static_cast<std::size_t>(end - begin)));
  }
  const char* next_ = nullptr;
  const char* end_ = nullptr;
  const char* ctrlZ_ = nullptr;  // the window's first Ctrl-Z, or nullptr
};

}  // namespace rux
