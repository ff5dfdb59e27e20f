#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rux {

// Texts that RUXC and RUXD share.
inline constexpr std::string_view CreditsLine =
    "Rux tools for the bulletin-board sysop - free to use, share and change";

// The progress messages around the conversion: the first without a line
// end, so it stands on the screen while the records go by.
inline constexpr std::string_view PassOneMessage = "Pass 1 ... ";
inline constexpr std::string_view PassTwoLine = "Pass 2 ...";

// Exit codes of the converters besides 0 and the run-time error numbers.
inline constexpr int ExitRefused = 1;   // the source is the destination or of the wrong kind
inline constexpr int ExitNotFound = 2;  // nothing was converted

// The source that the front end hands to its converter.
struct FoundSource {
  std::string argument;  // the first argument as the command line read it
  std::string hostPath;  // the host path of the file that was found
};

// Tests one candidate DOS name: the host path of the existing file (not a
// directory) that it names, or nothing.
using CandidateTest = std::function<std::optional<std::string>(const std::string& candidate)>;

// The candidate test of the file system: ResolveDosName, then IsHostFile.
std::optional<std::string> HostFileAt(const std::string& candidate);

// The value of PATH cut to the capacity of a text; empty when unset.
std::string PathListFromEnvironment();

// Tries the argument as typed, then the argument behind each PATH entry in
// order. Returns the argument and the host path of the first hit, or nothing.
// A candidate longer than the capacity of a text is no hit.
std::optional<FoundSource> FindSource(std::string_view argument, std::string_view pathList,
                                      const CandidateTest& test = HostFileAt);

// Writes the four opening lines, then ends the program with the usage line
// (exit 0) when there is no argument, or with the not-found line (exit 2)
// when FindSource finds nothing; otherwise returns the source. The first
// argument is the source name, blanks and all; further ones are ignored.
FoundSource ConverterFrontEnd(std::string_view titleLine, std::string_view usageLine,
                              const std::vector<std::string>& arguments);

std::string NotFoundLine(std::string_view argument);
std::string SameFileLine(std::string_view argument);
// "Error: <argument> is <kind>, aborting...".
std::string WrongKindLine(std::string_view argument, std::string_view kind);

// Ends the program with the same-file line (exit 1) when the source is the
// file that the DOS name `destination` resolves to, in any case or through a
// link: creating the destination would destroy the source being read.
void RefuseSourceAsDestination(const FoundSource& source, std::string_view destination);

// Ends the program with the wrong-kind line on standard output, the same
// reason on standard error, and exit 1: `kind` says what the source is and
// what it should be ("a listing, not a record file").
[[noreturn]] void RefuseWrongKind(const FoundSource& source, std::string_view kind);

}  // namespace rux
