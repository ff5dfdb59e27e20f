#pragma once

#include <string_view>

namespace rux::ruxc {

inline constexpr std::string_view TitleLine =
    "RUXC Version 1.00 - compiles a prompt listing into the PCBTEXT record file";
inline constexpr std::string_view UsageLine = "USAGE: RUXC SRCNAME[.EXT]";
// Always written in the current directory, wherever the listing lies.
inline constexpr std::string_view DestinationName = "PCBTEXT";

}  // namespace rux::ruxc
