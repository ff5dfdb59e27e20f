/*
 * Converts between code points and UTF-8 bytes, one character at a time. Decoding takes the length
 * from the lead byte, then checks each following byte against that lead before adding its six
 * payload bits. Nothing is kept between calls, so a caller walks a text by advancing by the
 * returned length.
 */
#include "common/utf8.h"

namespace rux {

void AppendUtf8(std::string& out, char32_t ch) {
  auto put = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
  if (ch < 0x80) {
    put(ch);
  } else if (ch < 0x800) {
    // U+00E9 becomes C3 A9: its upper bits, 3, go under C0 and its low six, 29 hex, under 80.
    put(0xC0 | (ch >> 6));
    put(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    put(0xE0 | (ch >> 12));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  } else {
    put(0xF0 | (ch >> 18));
    put(0x80 | ((ch >> 12) & 0x3F));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  }
}

}  // namespace rux

namespace rux {

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF5) return 4;
  return 0;
}

bool Utf8ContinuationFits(unsigned char lead, std::size_t index, unsigned char byte) {
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (index == 1) {
    switch (lead) {
      case 0xE0:
        low = 0xA0;
        break;
      case 0xED:
        high = 0x9F;
        break;
      case 0xF0:
        low = 0x90;
        break;
      case 0xF4:
        high = 0x8F;
        break;
      default:
        break;
    }
  }
  return byte >= low && byte <= high;
}

Utf8Character DecodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes.front());
  const std::size_t length = Utf8SequenceLength(lead);
  const Utf8Character broken{lead, 1, false};
  // Tested before any later byte is indexed, so a character cut short by the end of the view is
  // never read past it.
  if (length == 0 || length > bytes.size()) return broken;
  if (length == 1) return {lead, 1, true};
  // Indexed by length; the mask strips the length marker from the lead. E2 94 80 starts as 2,
  // grows to 94 hex, then to U+2500.
  static constexpr unsigned char LeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t ch = lead & LeadBits[length];
  for (std::size_t index = 1; index < length; ++index) {
    const auto byte = static_cast<unsigned char>(bytes[index]);
    if (!Utf8ContinuationFits(lead, index, byte)) return broken;
    ch = (ch << 6) | (byte & 0x3F);
  }
  return {ch, length, true};
}

}  // namespace rux
