/*
 * Holds the fixed wording of ruxview's help, which Run passes to the command-line reader together
 * with the option list.
 */
#pragma once

#include <string_view>

namespace rux::ruxview {

inline constexpr std::string_view UsageLine = "USAGE: ruxview [OPTIONS] FILE";
// Line breaks are part of the text; the last line ends without one.
inline constexpr std::string_view HelpSummary =
    "Shows the prompts of a record file (PCBTEXT) or a listing (PCBTEXT.TXT) as\n"
    "the board's callers see them: one row per record, the @X colour codes\n"
    "applied and hidden; with --display, a board display file line by line.\n"
    "FILE \"-\" is standard input. Writes to standard output or, with -o, to a\n"
    "file: to a terminal in its own colours, or as an HTML page or an ANSI file.\n"
    "Messages go to standard error only.";

}  // namespace rux::ruxview
