#pragma once

// Test support: the bytes of a string as a source, to run the reading rules
// without files. Each read hands over at most `loadSize` bytes, as a file
// may hand over fewer than were asked for, so that runs split anywhere are
// read the same.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "common/byte_source.h"

namespace rux {

class StringSource : public ByteSource {
 public:
  StringSource(std::string bytes, std::size_t loadSize)
      : bytes_(std::move(bytes)), loadSize_(loadSize) {}
  // How many bytes have been consumed.
  std::size_t Position() const { return read_ - Unconsumed(); }

 private:
  std::size_t Read(char* into, std::size_t size) override {
    const std::size_t got = std::min({size, loadSize_, bytes_.size() - read_});
    std::memcpy(into, bytes_.data() + read_, got);
    read_ += got;
    return got;
  }
  std::string bytes_;
  std::size_t loadSize_;
  std::size_t read_ = 0;
};

}  // namespace rux
