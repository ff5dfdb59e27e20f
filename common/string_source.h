#pragma once

// Test support: the bytes of a string as a source, to run the reading rules
// without files. The window ends at every multiple of `loadSize`, as a
// file's buffer loads do, so that runs split anywhere are read the same.

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "common/byte_source.h"

namespace rux {

class StringSource : public ByteSource {
 public:
  StringSource(std::string bytes, std::size_t loadSize)
      : bytes_(std::move(bytes)), loadSize_(loadSize) {}
  // How many bytes have been consumed.
  std::size_t Position() const {
    return WindowStart() == nullptr ? 0 : static_cast<std::size_t>(WindowStart() - bytes_.data());
  }

 private:
  void Load() override {
    const std::size_t start = loaded_;
    loaded_ = std::min(start + loadSize_, bytes_.size());
    SetWindow(bytes_.data() + start, bytes_.data() + loaded_);
  }
  std::string bytes_;
  std::size_t loadSize_;
  std::size_t loaded_ = 0;
};

}  // namespace rux
