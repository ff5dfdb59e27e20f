#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace rux {

// A byte string with a fixed capacity, kept in place (no heap), as the
// programs' texts are: an assignment or an append that would go beyond the
// capacity keeps only the leading bytes that fit.
template <std::size_t Capacity>
class FixedText {
 public:
  static constexpr std::size_t capacity = Capacity;

  FixedText() = default;
  FixedText(std::string_view text) { Assign(text); }  // NOLINT: converts like a string

  void Assign(std::string_view text) {
    size_ = 0;
    Append(text);
  }
  void Append(std::string_view text) {
    const std::size_t take = std::min(text.size(), Capacity - size_);
    if (take > 0) std::memcpy(data_.data() + size_, text.data(), take);
    size_ += take;
  }
  void Append(char c) {
    if (size_ < Capacity) data_[size_++] = c;
  }
  // Cuts to `size` bytes, or pads with `fill` up to it (at most the capacity).
  void Resize(std::size_t size, char fill) {
    size = std::min(size, Capacity);
    if (size > size_) std::memset(data_.data() + size_, fill, size - size_);
    size_ = size;
  }
  void Clear() { size_ = 0; }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char operator[](std::size_t at) const { return data_[at]; }
  std::string_view view() const { return {data_.data(), size_}; }
  operator std::string_view() const { return view(); }  // NOLINT: reads like a string
  std::string str() const { return std::string(view()); }

  friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const FixedText& text) {
    return out << text.view();
  }

 private:
  std::array<char, Capacity> data_;
  std::size_t size_ = 0;
};

}  // namespace rux
