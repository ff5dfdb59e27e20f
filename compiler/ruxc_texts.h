#pragma once

#include <string_view>

namespace rux::ruxc {

inline constexpr std::string_view TitleLine =
    "RUXC Version 1.00 - compiles a prompt listing into the PCBTEXT record file";
inline constexpr std::string_view UsageLine = "USAGE: RUXC SRCNAME[.EXT]";
inline constexpr std::string_view HelpSummary =
    "Compiles the prompt listing SRCNAME (11 header lines, then one line per\n"
    "record) into the record file PCBTEXT in the current directory: 748 records\n"
    "of 80 bytes, each the attribute \"0\" and 79 characters of text.";
// Always written in the current directory, wherever the listing lies.
inline constexpr std::string_view DestinationName = "PCBTEXT";

// What a refused source is, for the refusal line and the standard-error line.
inline constexpr std::string_view WrongKind = "a record file, not a listing";

}  // namespace rux::ruxc
