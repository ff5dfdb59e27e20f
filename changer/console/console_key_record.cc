#include "changer/console/console_key_record.h"

#include <algorithm>
#include <array>

#include "changer/console/pc_keys.h"

namespace rux {

namespace {

// The virtual-key code of Alt, whose release brings a character typed as
// its number on the keypad.
constexpr std::uint16_t VirtualKeyAlt = 0x12;
// Letters and digits have their upper-case ASCII code as virtual-key code.
constexpr std::uint16_t FirstLetterKey = 'A';
constexpr std::uint16_t LastLetterKey = 'Z';
constexpr std::uint16_t FirstDigitKey = '0';
constexpr std::uint16_t LastDigitKey = '9';

struct ScanRow {
  std::uint16_t scanCode;
  PcCodes codes;
};

// The extended keys by their scan codes; the keypad's cursor keys share
// them with the grey block's.
constexpr auto ExtendedKeys = std::to_array<ScanRow>({
    {71, KeyHome},          {72, KeyUp},           {73, KeyPageUp},
    {75, KeyLeft},          {77, KeyRight},        {79, KeyEnd},
    {80, KeyDown},          {81, KeyPageDown},     {82, KeyInsert},
    {83, KeyDelete},        {59, FunctionKeys[0]}, {60, FunctionKeys[1]},
    {61, FunctionKeys[2]},  {62, FunctionKeys[3]}, {63, FunctionKeys[4]},
    {64, FunctionKeys[5]},  {65, FunctionKeys[6]}, {66, FunctionKeys[7]},
    {67, FunctionKeys[8]},  {68, FunctionKeys[9]}, {87, FunctionKeys[10]},
    {88, FunctionKeys[11]},
});

// The keypad's digits with Num Lock on: with Alt held they type a character
// by its number, as on the PC, and are no key of their own.
constexpr std::uint16_t FirstKeypadDigit = 0x60;
constexpr std::uint16_t LastKeypadDigit = 0x69;

// The keys whose virtual-key code is the character they type.
constexpr std::array<std::uint16_t, 4> ControlKeys = {8, 9, 13, 27};  // Backspace, Tab, Enter, Esc

char16_t CharacterOf(const ConsoleKeyRecord& record) {
  if (record.character != 0) return record.character;
  if (std::find(ControlKeys.begin(), ControlKeys.end(), record.virtualKey) != ControlKeys.end())
    return static_cast<char16_t>(record.virtualKey);
  return 0;
}

std::optional<KeyEvent> AltKey(char32_t character) {
  if (const auto scan = AltScan(character)) return KeyEvent{KeyEvent::Kind::Extended, *scan};
  return std::nullopt;
}

}  // namespace

std::optional<KeyEvent> ConsoleKey(const ConsoleKeyRecord& record) {
  if (!record.down) {
    if (record.virtualKey == VirtualKeyAlt && record.character != 0)
      return TypedKey(record.character);
    return std::nullopt;
  }
  if (record.virtualKey == VirtualKeyCancel) return KeyEvent{KeyEvent::Kind::Break, 0};
  // Alt alone: with Ctrl too it is AltGr, which types a character.
  const bool altOnly = record.alt && !record.ctrl;
  if (altOnly && record.virtualKey >= FirstKeypadDigit && record.virtualKey <= LastKeypadDigit)
    return std::nullopt;
  if (const char16_t character = CharacterOf(record); character != 0)
    return altOnly ? AltKey(character) : TypedKey(character);
  // Ctrl and Alt with a letter or a digit type nothing: the Alt key still.
  if (record.alt && ((record.virtualKey >= FirstLetterKey && record.virtualKey <= LastLetterKey) ||
                     (record.virtualKey >= FirstDigitKey && record.virtualKey <= LastDigitKey)))
    return AltKey(record.virtualKey);
  for (const ScanRow& row : ExtendedKeys)
    if (row.scanCode == record.scanCode)
      return KeyEvent{KeyEvent::Kind::Extended, PickCode(row.codes, record.ctrl, record.alt)};
  return std::nullopt;
}

}  // namespace rux
