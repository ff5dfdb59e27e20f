#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "common/short_copy.h"

namespace rux {

// A text filled in memory that its caller owns, up to a capacity: a reader
// fills a program's text this way, or a record straight in the buffer of
// the file it goes to. An append beyond the capacity keeps only the leading
// bytes that fit.
class TextSpan {
 public:
  TextSpan(char* data, std::size_t capacity) : data_(data), capacity_(capacity) {}

  void Append(std::string_view text) {
    AppendFitting(text.data(), std::min(text.size(), capacity_ - size_));
  }
  void Append(char c) {
    if (size_ < capacity_) data_[size_++] = c;
  }
  // Appends `count` bytes that the caller knows to fit.
  void AppendFitting(const char* bytes, std::size_t count) {
    CopyShort(data_ + size_, bytes, count);
    size_ += count;
  }

  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  std::string_view view() const { return {data_, size_}; }

 private:
  char* data_;
  std::size_t capacity_;
  std::size_t size_ = 0;
};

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
  // Fills the text anew through `fill`, which appends to a span over it.
  template <typename Fill>
  void Refill(Fill&& fill) {
    TextSpan span(data_.data(), Capacity);
    fill(span);
    size_ = span.size();
  }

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
