#pragma once

#include <bitset>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

namespace rux {

// ASCII look-alikes of characters that code page 437 lacks and that UTF-8
// editors type on their own: curly quotes, dashes and the ellipsis. Our own
// table, not iconv's transliteration, whose answers depend on the locale.
// The no-break space needs no entry: code page 437 has it as byte 255.
struct LookAlike {
  char32_t ch;
  std::string_view ascii;
};

// In order of the characters, as warnings name them.
inline constexpr LookAlike LookAlikes[] = {
    {U'\u2013', "-"},    // en dash
    {U'\u2014', "-"},    // em dash
    {U'\u2018', "'"},    // left single quotation mark
    {U'\u2019', "'"},    // right single quotation mark, the apostrophe
    {U'\u201C', "\""},   // left double quotation mark
    {U'\u201D', "\""},   // right double quotation mark
    {U'\u2026', "..."},  // horizontal ellipsis
};

inline constexpr std::size_t LookAlikeCount = std::size(LookAlikes);

// Which entries of LookAlikes a line used: bit i for LookAlikes[i].
using LookAlikeSet = std::bitset<LookAlikeCount>;

// The index of `ch` in LookAlikes, or nothing when it has no look-alike.
constexpr std::optional<std::size_t> FindLookAlike(char32_t ch) {
  for (std::size_t index = 0; index < LookAlikeCount; ++index) {
    if (LookAlikes[index].ch == ch) return index;
  }
  return std::nullopt;
}

}  // namespace rux
