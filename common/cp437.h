#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/fixed_text.h"
#include "common/record_format.h"

namespace rux {

// Code page 437, the character set of the board's texts, in one table shared
// by every program that shows or converts them.

// The Unicode character of a byte: 1 to 31 and 127 are the PC's graphic
// glyphs (not controls), 128 to 255 its letters, lines and signs (255 is
// U+00A0), and 0 is U+2400, so that a listing or a preview shows it.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The same for a screen cell, where byte 0 is a blank as on the PC.
char32_t Cp437ScreenGlyph(std::uint8_t byte);

// Code page 437 bytes as UTF-8, each byte as Cp437ToUnicode's character, so
// that CR, LF, TAB and Ctrl-Z show as glyphs: for a listing saved in UTF-8
// and for lines on the shell's output. Every glyph takes at most three
// bytes; bytes beyond the first TextCapacity are left out.
using Utf8Text = FixedText<3 * TextCapacity>;
Utf8Text Cp437ToUtf8(std::string_view bytes);

// The byte whose glyph is `ch` (the inverse of Cp437ToUnicode; ASCII 32 to
// 126 to themselves), or nothing when code page 437 lacks the character.
// ASCII controls have no glyph here: callers decide what they mean.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// How a glyph is drawn where Unicode cannot be sent (a locale that is not
// UTF-8): the VT100 alternate-character-set code of a look-alike (the
// "acsc" letter, as in ACS_CKBOARD 'a'), 0 when there is none; and a
// visible ASCII character for terminals without that set, '?' when nothing
// fits. Blanks (0, 32, 255) stand in as blanks.
struct GlyphStandIn {
  char acs;
  char ascii;
};
GlyphStandIn Cp437StandIn(std::uint8_t byte);

}  // namespace rux
