#pragma once

#include <array>
#include <string_view>

#include "common/command_line.h"
#include "common/converter_front_end.h"
#include "common/host_options.h"

namespace rux::ruxd {

inline constexpr std::string_view TitleLine =
    "RUXD Version 1.00 - turns the PCBTEXT record file into an editable listing";
inline constexpr std::string_view UsageLine = "USAGE: RUXD SRCNAME[.EXT]";
inline constexpr std::string_view HelpSummary =
    "Turns the record file SRCNAME (748 records of 80 bytes) into the listing\n"
    "PCBTEXT.TXT in the current directory: an 11-line header, then one line of\n"
    "79 characters per record, ready to edit and to compile back with ruxc.\n"
    "With --utf8 the listing is UTF-8 for today's editors: the byte order mark,\n"
    "then every text byte as its code page 437 character, no record cut.";

inline constexpr OptionSpec Options[] = {{"utf8", false}, {"quiet", false}};
inline constexpr OptionHelp OptionsHelp[] = {
    {"--utf8", "write the listing as UTF-8, every text byte as its character"},
    {QuietOption, QuietHelp},
};
// Always written in the current directory, wherever the record file lies.
inline constexpr std::string_view DestinationName = "PCBTEXT.TXT";
// Where an old listing that differs from the new one is kept.
inline constexpr std::string_view BackupName = "PCBTEXT.BAK";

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
