#pragma once

#include <string>
#include <string_view>

namespace rux {

// A name made from an answer, which the changer keeps in code page 437 as
// the board reads it, in the locale's character set as it was typed: the
// name that the host's files carry ("café" in UTF-8 in a UTF-8 locale, and
// always on Windows, whose names the host layer takes as UTF-8).
// ASCII stays as it is; a character that the locale's set lacks keeps its
// code page 437 byte.
std::string HostName(std::string_view cp437);

}  // namespace rux
