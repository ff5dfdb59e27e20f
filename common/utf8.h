#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rux {

// Appends the UTF-8 form of `ch` (a Unicode scalar value) to `out`.
void AppendUtf8(std::string& out, char32_t ch);

// The UTF-8 byte order mark that editors put at the start of a file.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// How many bytes a well-formed character that starts with `lead` has (1 to
// 4), or 0 when no well-formed character starts with it (a continuation
// byte, C0, C1, F5 to FF).
std::size_t Utf8SequenceLength(unsigned char lead);

// Whether `byte` may stand at `index` (1 to 3) of a character that starts
// with `lead`. The second byte is narrowed after E0, ED, F0 and F4, which
// rules out overlong forms, surrogates and values above U+10FFFF.
bool Utf8ContinuationFits(unsigned char lead, std::size_t index, unsigned char byte);

// The first character of `bytes` (not empty). When the bytes there do not
// begin a well-formed character, `wellFormed` is false, `length` is 1 and
// `ch` is that byte's value: callers resume at the next byte.
struct Utf8Character {
  char32_t ch;
  std::size_t length;
  bool wellFormed;
};
Utf8Character DecodeUtf8(std::string_view bytes);

}  // namespace rux
