/*
 * Makes control bytes in a text visible, as question marks or as shell escapes. Escaped first
 * scans the whole text and returns it unchanged when it finds no control; otherwise it walks the
 * text again unit by unit and rewrites it. Both passes use NextUnit, so they agree on what a
 * control is and where a character ends.
 */
#include "common/escaped_text.h"

#include <array>
#include <cstdio>

#include "common/utf8.h"
#include "platform/locale_charset.h"

namespace rux {

namespace {

constexpr unsigned char FirstPrintable = 32;
constexpr unsigned char Delete = 127;
constexpr char32_t FirstC1 = 0x80;
constexpr char32_t LastC1 = 0x9F;

// The escapes that bash's $'...' reads besides \NNN.
struct NamedEscape {
  unsigned char byte;
  char letter;
};
constexpr std::array<NamedEscape, 8> NamedEscapes = {{
    {'\a', 'a'},
    {'\b', 'b'},
    {'\t', 't'},
    {'\n', 'n'},
    {'\v', 'v'},
    {'\f', 'f'},
    {'\r', 'r'},
    {'\x1b', 'e'},
}};

// How many bytes at the start of `rest` (not empty) form one unit, and
// whether that unit is a control byte or character.
struct Unit {
  std::size_t length;
  bool control;
};

Unit NextUnit(std::string_view rest, CharacterSet set) {
  const auto byte = static_cast<unsigned char>(rest.front());
  if (set == CharacterSet::EightBit) {
    const bool control =
        byte < FirstPrintable || byte == Delete || (byte >= FirstC1 && byte <= LastC1);
    return {1, control};
  }
  // A malformed sequence counts as a control, so its raw bytes never pass through.
  const Utf8Character character = DecodeUtf8(rest);
  const char32_t ch = character.ch;
  const bool control = !character.wellFormed || ch < FirstPrintable || ch == Delete ||
                       (ch >= FirstC1 && ch <= LastC1);
  return {character.length, control};
}

void AppendShellEscape(std::string& out, unsigned char byte) {
  for (const NamedEscape& named : NamedEscapes) {
    if (named.byte == byte) {
      out += '\\';
      out += named.letter;
      return;
    }
  }
  // Room for the backslash, three digits and the final NUL. The fixed three digits keep a
  // following digit apart: byte 1 before the character 2 gives \0012.
  char octal[5];
  std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(byte));
  out += octal;
}

bool HoldsControl(std::string_view text, CharacterSet set) {
  while (!text.empty()) {
    const Unit unit = NextUnit(text, set);
    if (unit.control) return true;
    text.remove_prefix(unit.length);
  }
  return false;
}

}  // namespace

std::string Escaped(std::string_view text, EscapeStyle style, CharacterSet set) {
  // Quotes and backslashes alone do not bring on the shell form.
  if (!HoldsControl(text, set)) return std::string(text);
  std::string out = style == EscapeStyle::Shell ? "$'" : "";
  while (!text.empty()) {
    const Unit unit = NextUnit(text, set);
    const std::string_view bytes = text.substr(0, unit.length);
    text.remove_prefix(unit.length);
    if (style == EscapeStyle::Masked) {
      // One mark stands for the whole unit: the two bytes C2 9B give a single question mark here,
      // but \302\233 in the shell form.
      if (unit.control) {
        out += '?';
      } else {
        out += bytes;
      }
      continue;
    }
    for (char c : bytes) {
      if (unit.control) {
        AppendShellEscape(out, static_cast<unsigned char>(c));
      } else {
        // These two would end the quoted text or start an escape inside $'...', so they get a
        // backslash.
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
      }
    }
  }
  if (style == EscapeStyle::Shell) out += '\'';
  return out;
}

CharacterSet LocaleCharacterSet() {
  static const CharacterSet set =
      EnvironmentLocaleIsUtf8() ? CharacterSet::Utf8 : CharacterSet::EightBit;
  return set;
}

std::string Escaped(std::string_view text, EscapeStyle style) {
  return Escaped(text, style, LocaleCharacterSet());
}

std::string QuotedValue(std::string_view text) {
  if (HoldsControl(text, LocaleCharacterSet())) return Escaped(text, EscapeStyle::Shell);
  return "\"" + std::string(text) + "\"";
}

}  // namespace rux
