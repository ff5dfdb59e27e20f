/*
 * Converts a name byte by byte by way of Unicode, either straight to UTF-8 or through the C
 * locale's wcrtomb, whose shift state carries over from one character to the next.
 */
#include "changer/host_name.h"

#include <climits>
#include <cstdint>
#include <cwchar>

#include "common/cp437.h"
#include "common/utf8.h"
#include "platform/locale_charset.h"

namespace rux {

namespace {

constexpr unsigned char FirstNonAscii = 0x80;

}  // namespace

std::string HostName(std::string_view cp437) {
  std::string name;
  std::mbstate_t state{};
  const bool utf8 = HostNamesAreUtf8();
  for (const unsigned char byte : cp437) {
    if (byte < FirstNonAscii) {
      name += static_cast<char>(byte);
      continue;
    }
    if (utf8) {
      AppendUtf8(name, Cp437ToUnicode(byte));
      continue;
    }
    char encoded[MB_LEN_MAX];
    const std::size_t size =
        std::wcrtomb(encoded, static_cast<wchar_t>(Cp437ToUnicode(byte)), &state);
    // A failed wcrtomb leaves the state unspecified, so it starts afresh before the next byte.
    if (size == static_cast<std::size_t>(-1)) {
      state = std::mbstate_t{};
      name += static_cast<char>(byte);
    } else {
      name.append(encoded, size);
    }
  }
  return name;
}

}  // namespace rux
