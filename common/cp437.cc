#include "common/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/utf8.h"

namespace rux {

namespace {

constexpr std::uint8_t FirstAscii = 32;
constexpr std::uint8_t HouseByte = 127;
constexpr std::uint8_t FirstHigh = 128;
// Byte 127 lies between the ASCII range and the upper half, so neither glyph table holds it and it
// needs a constant of its own.
constexpr char32_t House = U'\u2302';

// clang-format off
// 1 to 31 are the PC's graphic glyphs, not controls; 0 is the symbol for NUL.
constexpr std::array<char32_t, FirstAscii> LowGlyphs = {
    U'\u2400',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// Indexed by the byte minus 128, so the order of the entries is the mapping itself.
constexpr std::array<char32_t, 128> HighGlyphs = {
    // 128: accented letters
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 176: shades and box drawing
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 224: Greek letters and mathematical signs
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};
// clang-format on

// The stand-ins, byte by byte: an acsc letter (or 0) and an ASCII character.
// Box lines of every weight share the single-line forms.
constexpr GlyphStandIn StandIns[256] = {
    // 0 to 31: NUL, then the graphic glyphs of the control bytes
    {0, ' '},
    {0, 'o'},
    {0, 'o'},
    {0, 'v'},
    {'`', '*'},
    {0, '*'},
    {0, '*'},
    {'~', '.'},
    {0, '#'},
    {0, 'o'},
    {0, '#'},
    {0, 'm'},
    {0, 'f'},
    {0, 'd'},
    {0, 'd'},
    {0, '*'},
    {0, '>'},
    {0, '<'},
    {0, '|'},
    {0, '!'},
    {0, 'P'},
    {0, 'S'},
    {0, '_'},
    {0, '|'},
    {'-', '^'},
    {'.', 'v'},
    {'+', '>'},
    {',', '<'},
    {0, 'L'},
    {0, '-'},
    {0, '^'},
    {0, 'v'},
    // 32 to 127: ASCII as it is; 127 is the house
    {0, ' '},
    {0, '!'},
    {0, '"'},
    {0, '#'},
    {0, '$'},
    {0, '%'},
    {0, '&'},
    {0, '\''},
    {0, '('},
    {0, ')'},
    {0, '*'},
    {0, '+'},
    {0, ','},
    {0, '-'},
    {0, '.'},
    {0, '/'},
    {0, '0'},
    {0, '1'},
    {0, '2'},
    {0, '3'},
    {0, '4'},
    {0, '5'},
    {0, '6'},
    {0, '7'},
    {0, '8'},
    {0, '9'},
    {0, ':'},
    {0, ';'},
    {0, '<'},
    {0, '='},
    {0, '>'},
    {0, '?'},
    {0, '@'},
    {0, 'A'},
    {0, 'B'},
    {0, 'C'},
    {0, 'D'},
    {0, 'E'},
    {0, 'F'},
    {0, 'G'},
    {0, 'H'},
    {0, 'I'},
    {0, 'J'},
    {0, 'K'},
    {0, 'L'},
    {0, 'M'},
    {0, 'N'},
    {0, 'O'},
    {0, 'P'},
    {0, 'Q'},
    {0, 'R'},
    {0, 'S'},
    {0, 'T'},
    {0, 'U'},
    {0, 'V'},
    {0, 'W'},
    {0, 'X'},
    {0, 'Y'},
    {0, 'Z'},
    {0, '['},
    {0, '\\'},
    {0, ']'},
    {0, '^'},
    {0, '_'},
    {0, '`'},
    {0, 'a'},
    {0, 'b'},
    {0, 'c'},
    {0, 'd'},
    {0, 'e'},
    {0, 'f'},
    {0, 'g'},
    {0, 'h'},
    {0, 'i'},
    {0, 'j'},
    {0, 'k'},
    {0, 'l'},
    {0, 'm'},
    {0, 'n'},
    {0, 'o'},
    {0, 'p'},
    {0, 'q'},
    {0, 'r'},
    {0, 's'},
    {0, 't'},
    {0, 'u'},
    {0, 'v'},
    {0, 'w'},
    {0, 'x'},
    {0, 'y'},
    {0, 'z'},
    {0, '{'},
    {0, '|'},
    {0, '}'},
    {0, '~'},
    {0, '^'},
    // 128: accented letters, by their base letter
    {0, 'C'},
    {0, 'u'},
    {0, 'e'},
    {0, 'a'},
    {0, 'a'},
    {0, 'a'},
    {0, 'a'},
    {0, 'c'},
    {0, 'e'},
    {0, 'e'},
    {0, 'e'},
    {0, 'i'},
    {0, 'i'},
    {0, 'i'},
    {0, 'A'},
    {0, 'A'},
    {0, 'E'},
    {0, 'e'},
    {0, 'E'},
    {0, 'o'},
    {0, 'o'},
    {0, 'o'},
    {0, 'u'},
    {0, 'u'},
    {0, 'y'},
    {0, 'O'},
    {0, 'U'},
    {0, 'c'},
    {'}', 'L'},
    {0, 'Y'},
    {0, 'P'},
    {0, 'f'},
    {0, 'a'},
    {0, 'i'},
    {0, 'o'},
    {0, 'u'},
    {0, 'n'},
    {0, 'N'},
    {0, 'a'},
    {0, 'o'},
    {0, '?'},
    {0, '-'},
    {0, '-'},
    {0, '?'},
    {0, '?'},
    {0, '!'},
    {0, '<'},
    {0, '>'},
    // 176: shades, then box drawing
    {'a', '#'},
    {'a', '#'},
    {'a', '#'},
    {'x', '|'},
    {'u', '+'},
    {'u', '+'},
    {'u', '+'},
    {'k', '+'},
    {'k', '+'},
    {'u', '+'},
    {'x', '|'},
    {'k', '+'},
    {'j', '+'},
    {'j', '+'},
    {'j', '+'},
    {'k', '+'},
    {'m', '+'},
    {'v', '+'},
    {'w', '+'},
    {'t', '+'},
    {'q', '-'},
    {'n', '+'},
    {'t', '+'},
    {'t', '+'},
    {'m', '+'},
    {'l', '+'},
    {'v', '+'},
    {'w', '+'},
    {'t', '+'},
    {'q', '='},
    {'n', '+'},
    {'v', '+'},
    {'v', '+'},
    {'w', '+'},
    {'w', '+'},
    {'m', '+'},
    {'m', '+'},
    {'l', '+'},
    {'l', '+'},
    {'n', '+'},
    {'n', '+'},
    {'j', '+'},
    {'l', '+'},
    {'0', '#'},
    {'0', '#'},
    {'0', '#'},
    {'0', '#'},
    {'0', '#'},
    // 224: Greek letters and mathematical signs
    {0, 'a'},
    {0, 'B'},
    {0, 'G'},
    {'{', 'n'},
    {0, 'E'},
    {0, 's'},
    {0, 'u'},
    {0, 't'},
    {0, 'F'},
    {0, 'O'},
    {0, 'O'},
    {0, 'd'},
    {0, '8'},
    {0, 'f'},
    {0, 'e'},
    {0, 'n'},
    {0, '='},
    {'g', '+'},
    {'z', '>'},
    {'y', '<'},
    {0, '('},
    {0, ')'},
    {0, '/'},
    {0, '~'},
    {'f', 'o'},
    {'~', '.'},
    {0, '.'},
    {0, 'v'},
    {0, 'n'},
    {0, '2'},
    {'0', '#'},
    {0, ' '},
};

}  // namespace

// The tests run from low to high, and what falls through is 32 to 126, where both character sets
// agree. Byte 13 reads LowGlyphs[13], U+266A; byte 130 reads HighGlyphs[2], U+00E9.
char32_t Cp437ToUnicode(std::uint8_t byte) {
  if (byte < FirstAscii) return LowGlyphs[byte];
  if (byte == HouseByte) return House;
  if (byte >= FirstHigh) return HighGlyphs[byte - FirstHigh];
  return byte;
}

// Only byte 0 differs from Cp437ToUnicode: a blank here instead of U+2400.
char32_t Cp437ScreenGlyph(std::uint8_t byte) { return byte == 0 ? U' ' : Cp437ToUnicode(byte); }

Utf8Text Cp437ToUtf8(std::string_view bytes) {
  // Each byte's UTF-8 form, worked out once.
  static const auto forms = [] {
    // Three bytes are enough for each form, since UTF-8 needs a fourth only above U+FFFF and the
    // highest glyph in the tables is U+266B.
    std::array<FixedText<3>, 256> table;
    for (int byte = 0; byte < 256; ++byte) {
      // A fresh string for each byte, because AppendUtf8 adds to what is already there.
      std::string form;
      AppendUtf8(form, Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
      table[byte].Assign(form);
    }
    return table;
  }();
  Utf8Text text;
  // Cutting the input at TextCapacity bytes bounds the result at three times that, which is the
  // capacity of Utf8Text. The cast to unsigned char below matters where char is signed: byte 0xB0
  // would otherwise be a negative index instead of 176.
  for (char byte : bytes.substr(0, TextCapacity))
    text.Append(forms[static_cast<unsigned char>(byte)].view());
  return text;
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
  // 127 is left out of this shortcut, so U+007F goes to the search and finds nothing; the byte 127
  // is reached through U+2302. ASCII controls also go to the search and fail there, as the
  // smallest character in the table is U+00A0.
  if (ch >= FirstAscii && ch < HouseByte) return static_cast<std::uint8_t>(ch);
  // The 129 bytes with glyphs beyond ASCII, sorted by character for a search.
  static const auto inverse = [] {
    // The size is 256 - (127 - 32) = 161 entries: bytes 0 to 31, 127, and 128 to 255.
    std::array<std::pair<char32_t, std::uint8_t>, 256 - (HouseByte - FirstAscii)> table{};
    std::size_t next = 0;
    for (int byte = 0; byte <= 255; ++byte) {
      // This condition has to match the size of the table. If it skipped fewer bytes, `next` would
      // run past the end; if it skipped more, zero entries would remain and be sorted in with the
      // real ones.
      if (byte >= FirstAscii && byte < HouseByte) continue;
      const auto b = static_cast<std::uint8_t>(byte);
      table[next++] = {Cp437ToUnicode(b), b};
    }
    // Pairs compare by character first, and no two bytes share a glyph, so the byte never decides
    // the order.
    std::sort(table.begin(), table.end());
    return table;
  }();
  // Paired with byte 0, the key is never greater than the entry for the same character, so the
  // search lands on that entry. For U+00E9 the key (U+00E9, 0) stops at (U+00E9, 130).
  const auto it =
      std::lower_bound(inverse.begin(), inverse.end(), std::make_pair(ch, std::uint8_t{0}));
  // The end has to be tested before the entry is read: a character above U+266B, such as U+1F600,
  // has no entry at or after it. Otherwise the search stops at the next greater character, which
  // the comparison rejects.
  if (it == inverse.end() || it->first != ch) return std::nullopt;
  return it->second;
}

// The table has 256 entries, so no byte value can index outside it.
GlyphStandIn Cp437StandIn(std::uint8_t byte) { return StandIns[byte]; }

}  // namespace rux
