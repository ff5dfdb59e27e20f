#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/command_line.h"
#include "common/converter_front_end.h"
#include "common/host_options.h"
#include "common/listing_reader.h"
#include "common/record_format.h"

namespace rux::ruxc {

inline constexpr std::string_view TitleLine =
    "RUXC Version 1.00 - compiles a prompt listing into the PCBTEXT record file";
inline constexpr std::string_view UsageLine = "USAGE: RUXC SRCNAME[.EXT]";
inline constexpr std::string_view HelpSummary =
    "Compiles the prompt listing SRCNAME (11 header lines, then one line per\n"
    "record) into the record file PCBTEXT in the current directory: 748 records\n"
    "of 80 bytes, each the attribute \"0\" and 79 characters of text. A listing\n"
    "that begins with the UTF-8 byte order mark is read as UTF-8; one whose first\n"
    "line end is an LF may end its lines in CR LF, LF or CR.";

inline constexpr OptionSpec Options[] = {{"utf8", false}, {"quiet", false}};
inline constexpr OptionHelp OptionsHelp[] = {
    {"--utf8", "read the listing as UTF-8 even without the byte order mark"},
    {QuietOption, QuietHelp},
};

// After "Pass 2 ...": a listing whose first line end was an LF.
inline constexpr std::string_view LfLineEndsNote =
    "Note: the listing has LF line ends; CR LF, LF and CR each ended a line";

// After "Pass 2 ...": a listing read as code page 437 bytes that looks as if
// an editor saved it as UTF-8.
inline std::string Utf8HintLine(std::size_t line) {
  return rux::Utf8HintLine(line, "listing", "compile it");
}
// After "Pass 2 ...": a listing without a byte.
inline std::string EmptyListingWarning() {
  return "Warning: the listing is empty: all " + std::to_string(RecordCount) + " records are blank";
}

// Always written in the current directory, wherever the listing lies.
inline constexpr std::string_view DestinationName = "PCBTEXT";

// What a refused source is, for the refusal line and the standard-error line.
inline constexpr std::string_view WrongKind = "a record file, not a listing";

}  // namespace rux::ruxc
