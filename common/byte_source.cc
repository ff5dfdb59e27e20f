#include "common/byte_source.h"

namespace rux {

void ByteSource::ReadMore() {
  const std::size_t got = Read(buffer_ + end_, FileBufferSize - end_);
  end_ += got;
  atEnd_ = got == 0;
}

std::string_view ByteSource::Lookahead(std::size_t count) {
  count = std::min(count, FileBufferSize);
  if (Unconsumed() < count && !atEnd_) {
    // The unread bytes move to the front, and the reads fill up after them.
    std::memmove(buffer_, buffer_ + next_, Unconsumed());
    end_ -= next_;
    next_ = 0;
    while (end_ < count && !atEnd_) ReadMore();
  }
  return Window().substr(0, count);
}

}  // namespace rux
