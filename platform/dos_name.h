#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rux {

// A DOS name uses at most this many of its characters; the rest is ignored.
inline constexpr std::size_t DosNameLimit = 79;

// Maps a DOS file name onto the host file system.
//
// "\" and "/" both separate components. "X:" selects a drive: the host
// directory named by RUX_DRIVE_X (letter in upper case) when that is set,
// else the host root. A leading separator starts at the root of the drive
// (the host root when no drive is given); any other name is relative to the
// current directory. Each existing component is matched ignoring ASCII case
// (an exact match wins, else the first match in byte order of names); a
// component that matches nothing keeps the case in which it was written.
// "NAME." is "NAME"; "." and ".." are the usual directories.
//
// Returns nothing when the name cannot name a file at all (a component of
// three or more dots, an empty name); callers treat that as "path not found".
std::optional<std::string> ResolveDosName(std::string_view dosName);

}  // namespace rux
