#pragma once

#include <array>
#include <string_view>

namespace rux::ruxd {

inline constexpr std::string_view TitleLine =
    "RUXD Version 1.00 - turns the PCBTEXT record file into an editable listing";
inline constexpr std::string_view UsageLine = "USAGE: RUXD SRCNAME[.EXT]";
inline constexpr std::string_view HelpSummary =
    "Turns the record file SRCNAME (748 records of 80 bytes) into the listing\n"
    "PCBTEXT.TXT in the current directory: an 11-line header, then one line of\n"
    "79 characters per record, ready to edit and to compile back with ruxc.";
// Always written in the current directory, wherever the record file lies.
inline constexpr std::string_view DestinationName = "PCBTEXT.TXT";

// The header's first and last lines are this character, TextWidth times.
inline constexpr char HeaderRuleCharacter = '=';

// Header lines 2 to 7. Readers count header lines, so none may hold a CR or
// a Ctrl-Z.
inline constexpr std::array<std::string_view, 6> BannerLines = {
    "  ######   ##   ##  ##   ##", "  ##   ##  ##   ##   ## ##",
    "  ######   ##   ##    ###",   "  ##  ##   ##   ##   ## ##",
    "  ##   ##   #####   ##   ##", "  Prompt texts: one line per record below, 79 characters each",
};

// What a refused source is, for the refusal line and the standard-error line.
inline constexpr std::string_view WrongKind = "a listing, not a record file";

}  // namespace rux::ruxd
