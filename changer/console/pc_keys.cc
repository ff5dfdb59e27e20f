#include "changer/console/pc_keys.h"

#include <string_view>

#include "common/cp437.h"

namespace rux {

namespace {

constexpr char32_t Nul = 0;
constexpr char32_t CtrlC = 3;
constexpr char32_t Backspace = 8;
constexpr char32_t LineFeed = 10;
constexpr char32_t Enter = 13;
constexpr char32_t Delete = 127;
constexpr char32_t FirstHigh = 0x80;
constexpr std::uint8_t LastControl = 31;

// The BIOS's Alt codes: each string is a row of the keyboard, its keys'
// codes counting up from the first. The digit row's are 120 to 131, moved
// away from its plain scan codes 2 to 13.
struct AltRow {
  std::string_view keys;
  std::uint8_t first;
};
constexpr std::array<AltRow, 4> AltRows = {{
    {"qwertyuiop", 16},
    {"asdfghjkl", 30},
    {"zxcvbnm", 44},
    {"1234567890-=", 120},
}};

constexpr KeyEvent Plain(char32_t code) {
  return {KeyEvent::Kind::Plain, static_cast<std::uint8_t>(code)};
}

}  // namespace

std::uint8_t PickCode(const PcCodes& codes, bool ctrl, bool alt) {
  if (alt) return codes.alt;
  if (ctrl) return codes.ctrl;
  return codes.plain;
}

std::optional<std::uint8_t> AltScan(char32_t character) {
  if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
  if (character >= FirstHigh) return std::nullopt;
  for (const AltRow& row : AltRows) {
    const std::size_t at = row.keys.find(static_cast<char>(character));
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.first + at);
  }
  return std::nullopt;
}

std::optional<KeyEvent> TypedKey(char32_t character) {
  if (character >= FirstHigh) {
    const auto code = UnicodeToCp437(character);
    if (!code || *code <= LastControl) return std::nullopt;
    return Plain(*code);
  }
  switch (character) {
    case Nul:
      return std::nullopt;
    case CtrlC:
      return KeyEvent{KeyEvent::Kind::Break, 0};
    case LineFeed:
      return Plain(Enter);
    case Delete:
      return Plain(Backspace);
    default:
      return Plain(character);
  }
}

}  // namespace rux
