#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_name.h"

namespace rux {

// Texts that RUXC and RUXD share.
inline constexpr std::string_view CreditsLine =
    "Rux tools for the bulletin-board sysop - free to use, share and change";

// The progress messages around the conversion: the first without a line
// end, so it stands on the screen while the records go by.
inline constexpr std::string_view PassOneMessage = "Pass 1 ... ";
inline constexpr std::string_view PassTwoLine = "Pass 2 ...";

// --quiet, which both converters know.
inline constexpr std::string_view QuietOption = "--quiet";
inline constexpr std::string_view QuietHelp =
    "no opening and pass lines; warnings and errors still come";

// The source that the front end hands to its converter.
struct FoundSource {
  std::string argument;  // the first argument as the command line read it
  std::string hostPath;  // the host path of the file that was found
};

// What one candidate DOS name gave: the host path of the existing file (not
// a directory) that it names, nothing for a miss, or a lookup that could not
// be completed (error set).
struct CandidateResult {
  CandidateResult(std::optional<std::string> path = std::nullopt) : hostPath(std::move(path)) {}
  std::optional<std::string> hostPath;
  int error = 0;         // errno of the failure
  std::string failedAt;  // the host path that call was given
  std::string mappedTo;  // the host path the candidate maps to, as far as known
};

using CandidateTest = std::function<CandidateResult(const std::string& candidate)>;

// The candidate test of the file system: MapDosName, then ProbeHostFile. A
// name that does not fit or names nothing is a miss.
CandidateResult HostFileAt(const std::string& candidate);

// A candidate whose lookup could not be completed.
struct SearchFailure {
  std::string candidate;  // the DOS name tried
  CandidateResult result;
  // The search cannot answer: the failure was the argument as typed, or a
  // later candidate hit (the unreadable place might hold the wanted file).
  bool decisive = false;
};

// The value of PATH cut to the capacity of a text; empty when unset.
std::string PathListFromEnvironment();

// Tries the argument as typed, then the argument behind each PATH entry in
// order. Returns the argument and the host path of the first hit, or nothing.
// A candidate longer than the capacity of a text is no hit. A lookup that
// cannot be completed is never taken for a miss: it is kept in `failure`
// (the first one), and a hit after it is not returned (failure->decisive).
std::optional<FoundSource> FindSource(std::string_view argument, std::string_view pathList,
                                      const CandidateTest& test = HostFileAt,
                                      std::optional<SearchFailure>* failure = nullptr);

// Writes the four opening lines, then ends the program with the usage line
// (exit 0) when there is no argument, or with the not-found line (exit 2)
// when FindSource finds nothing, or with the run-time error of a decisive
// search failure; otherwise returns the source. The not-found and the error
// also give a line on standard error. The first argument is the source
// name, blanks and all; further ones are ignored, with IgnoredNamesLine on
// standard error.
FoundSource ConverterFrontEnd(std::string_view titleLine, std::string_view usageLine,
                              const std::vector<std::string>& arguments);

// The standard-error line for names after the first (at least two given).
std::string IgnoredNamesLine(const std::vector<std::string>& arguments);

// The "Error: <argument> ..." lines of standard output. They keep their
// fixed form: each control byte of the argument shows as "?".
std::string NotFoundLine(std::string_view argument);
std::string SameFileLine(std::string_view argument);
// "Error: <argument> is <kind>, aborting...".
std::string WrongKindLine(std::string_view argument, std::string_view kind);

// The standard-error text after "<argument> (<host path>): " for a source
// that was not found.
std::string NotFoundReason(std::string_view argument, std::string_view pathList,
                           const std::optional<SearchFailure>& failure);

// Ends the program with the same-file line (exit 1) when the source is the
// file that the DOS name `destination` resolves to, in any case or through a
// link: creating the destination would destroy the source being read. A
// destination whose lookup fails stops the run with that error, before
// anything is created. Returns the mapped destination, for Create.
MappedName RefuseSourceAsDestination(const FoundSource& source, std::string_view destination);

// Ends the program with the wrong-kind line on standard output, the same
// reason on standard error, and exit 1: `kind` says what the source is and
// what it should be ("a listing, not a record file").
[[noreturn]] void RefuseWrongKind(const FoundSource& source, std::string_view kind);

}  // namespace rux
