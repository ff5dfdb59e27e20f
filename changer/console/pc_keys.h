#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "changer/console/console_device.h"

namespace rux {

// The keys of a PC keyboard as the changer takes them, whatever the host
// reports them as: the one table of extended codes that every key reader
// uses.

// The PC's codes of an extended key: alone, with Ctrl and with Alt. Shift
// has none of its own here: a shifted key is the key alone.
struct PcCodes {
  std::uint8_t plain;
  std::uint8_t ctrl;
  std::uint8_t alt;
};

inline constexpr PcCodes KeyUp = {72, 141, 152};
inline constexpr PcCodes KeyDown = {80, 145, 160};
inline constexpr PcCodes KeyLeft = {75, 115, 155};
inline constexpr PcCodes KeyRight = {77, 116, 157};
inline constexpr PcCodes KeyHome = {71, 119, 151};
inline constexpr PcCodes KeyEnd = {79, 117, 159};
inline constexpr PcCodes KeyPageUp = {73, 132, 153};
inline constexpr PcCodes KeyPageDown = {81, 118, 161};
inline constexpr PcCodes KeyInsert = {82, 146, 162};
inline constexpr PcCodes KeyDelete = {83, 147, 163};
// F1 to F12.
inline constexpr std::array<PcCodes, 12> FunctionKeys = {{
    {59, 94, 104},
    {60, 95, 105},
    {61, 96, 106},
    {62, 97, 107},
    {63, 98, 108},
    {64, 99, 109},
    {65, 100, 110},
    {66, 101, 111},
    {67, 102, 112},
    {68, 103, 113},
    {133, 137, 139},
    {134, 138, 140},
}};

// The code of `codes` for the modifiers held; with both Ctrl and Alt the
// Alt code wins.
std::uint8_t PickCode(const PcCodes& codes, bool ctrl, bool alt);

// The BIOS's extended code for Alt with a letter (either case), a digit,
// "-" or "=" (Alt+A is 30, Alt+9 is 128), or nothing for any other
// character: no Alt key is 13, which ends a pick as Enter does.
std::optional<std::uint8_t> AltScan(char32_t character);

// The key that typing `character` is: Ctrl-C the Ctrl-Break key, LF Enter,
// Backspace and Del Backspace, a character of code page 437 its code; none
// for NUL and for a character that the code page lacks or has only as the
// picture of a control byte (a note typed would act as Enter).
std::optional<KeyEvent> TypedKey(char32_t character);

}  // namespace rux
