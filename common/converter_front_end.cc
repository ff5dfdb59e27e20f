/*
 * Finds the source file for a converter and ends the run with a fitting message when there is none
 * to use. ConverterFrontEnd takes the first argument to FindSource, which builds DOS names from it
 * and the PATH entries and asks a candidate test about each; HostFileAt is the test that looks at
 * the disk. A lookup that fails travels along as a SearchFailure and ends up in the error text.
 * The source found is later passed to the two refusal functions, which write their standard-output
 * line and flush it before stopping.
 */
#include "common/converter_front_end.h"

#include <cstdlib>
#include <cstring>

#include "common/converter_output.h"
#include "common/diagnostic.h"
#include "common/escaped_text.h"
#include "common/name_errors.h"
#include "common/record_format.h"
#include "common/stop.h"
#include "common/text_file.h"
#include "platform/dos_name.h"
#include "platform/host_file.h"

namespace rux {

namespace {

constexpr char PathEntrySeparator = ';';
constexpr char DirectorySeparator = '\\';
constexpr char DriveMark = ':';

// The entry joined with the argument: a "\" between them unless the entry
// already ends in a drive mark or a backslash.
std::string Candidate(std::string_view entry, std::string_view argument) {
  std::string candidate(entry);
  // The test for empty comes first because back() needs a character. An empty entry gives
  // "\X.TXT", the root; "D:" gives "D:X.TXT", and "C:\DOS" gives "C:\DOS\X.TXT".
  if (candidate.empty() ||
      (candidate.back() != DriveMark && candidate.back() != DirectorySeparator)) {
    candidate.push_back(DirectorySeparator);
  }
  candidate.append(argument);
  return candidate;
}

// The failure's text for the standard-error line: the errno's text, after
// the path it concerns when that is not the candidate's own.
std::string FailureReason(const SearchFailure& failure) {
  const CandidateResult& result = failure.result;
  std::string reason = std::strerror(result.error);
  if (result.failedAt != result.mappedTo) reason = ShownPath(result.failedAt) + ": " + reason;
  return reason;
}

}  // namespace

// The result has three forms: hostPath set is a hit, a nonzero error is a lookup that failed, and
// neither is a miss.
CandidateResult HostFileAt(const std::string& candidate) {
  MappedName mapped = MapDosName(candidate, TextCapacity);
  CandidateResult result;
  // Set before the early returns, since FailureReason compares it with failedAt to decide whether
  // a path must be named.
  result.mappedTo = mapped.hostPath;
  if (mapped.outcome == MapOutcome::LookupFailed) {
    result.error = mapped.error;
    result.failedAt = mapped.failedAt;
    return result;
  }
  // A name that cannot be mapped, such as one too long, leaves error at 0 and so counts as a miss.
  if (mapped.outcome != MapOutcome::Mapped) return result;
  bool isFile = false;
  if (int err = ProbeHostFile(mapped.hostPath, isFile)) {
    result.error = err;
    result.failedAt = mapped.hostPath;
    return result;
  }
  // For a directory hostPath stays empty, so the search moves on to the next candidate.
  if (isFile) result.hostPath = mapped.hostPath;
  return result;
}

std::string PathListFromEnvironment() {
  const char* value = std::getenv("PATH");
  // A std::string must not be built from a null pointer, which getenv returns for an unset
  // variable.
  if (value == nullptr) return {};
  // The cut may fall inside an entry; the part that is left is then searched like a whole one.
  return std::string(value).substr(0, TextCapacity);
}

std::optional<FoundSource> FindSource(std::string_view argument, std::string_view pathList,
                                      const CandidateTest& test,
                                      std::optional<SearchFailure>* failure) {
  std::optional<SearchFailure> ignored;
  // Refers to the caller's object or to a local one, so the code below needs no null checks.
  std::optional<SearchFailure>& first = failure != nullptr ? *failure : ignored;
  first.reset();
  std::optional<FoundSource> hit;
  // True when the search ends at this candidate: a hit, or a failure of the
  // argument as typed.
  auto settles = [&](const std::string& candidate, bool typed) {
    // Checked before the test is asked. If the argument itself is too long, each PATH candidate is
    // longer still, and the search ends without a single lookup.
    if (candidate.size() > TextCapacity) return false;
    CandidateResult result = test(candidate);
    if (result.error != 0) {
      // Only the first failure is kept. For the typed argument it is decisive at once and ends the
      // search; for a PATH entry the search goes on, to learn whether a later candidate hits.
      if (!first) first = SearchFailure{candidate, std::move(result), typed};
      return typed;
    }
    if (!result.hostPath) return false;
    if (first) {
      // The hit stays empty here: with "C:\LOCKED;C:\DOS", a failure in the first and a file in
      // the second end the search with no source.
      first->decisive = true;
    } else {
      hit = FoundSource{std::string(argument), *result.hostPath};
    }
    return true;
  };
  // True means settled, not found, so the value returned may be empty.
  if (settles(std::string(argument), true)) return hit;
  std::size_t position = 0;
  while (position < pathList.size()) {
    std::size_t end = pathList.find(PathEntrySeparator, position);
    if (end == std::string_view::npos) end = pathList.size();
    std::string_view entry = pathList.substr(position, end - position);
    // Steps past the separator. For "C:\DOS;" this gives 7, the length of the list, so a trailing
    // semicolon yields no empty entry, while a leading or doubled one does.
    position = end + 1;
    if (settles(Candidate(entry, argument), false)) return hit;
  }
  return std::nullopt;
}

// Needs at least two arguments. With four, the second is named and the others are counted as "(and
// 2 more)".
std::string IgnoredNamesLine(const std::vector<std::string>& arguments) {
  std::string line = Escaped(arguments[1], EscapeStyle::Shell) + " ignored";
  if (arguments.size() > 2) line += " (and " + std::to_string(arguments.size() - 2) + " more)";
  return line + ": only the first name, " + Escaped(arguments.front(), EscapeStyle::Shell) +
         ", is converted";
}

std::string NotFoundLine(std::string_view argument) {
  return "Error: " + Escaped(argument, EscapeStyle::Masked) + " not found on disk, aborting...";
}

std::string SameFileLine(std::string_view argument) {
  return "Error: " + Escaped(argument, EscapeStyle::Masked) +
         " is the destination itself, aborting...";
}

std::string WrongKindLine(std::string_view argument, std::string_view kind) {
  return "Error: " + Escaped(argument, EscapeStyle::Masked) + " is " + std::string(kind) +
         ", aborting...";
}

FoundSource ConverterFrontEnd(std::string_view titleLine, std::string_view usageLine,
                              const std::vector<std::string>& arguments) {
  WriteProgressLine("");
  WriteProgressLine(titleLine);
  WriteProgressLine(CreditsLine);
  WriteProgressLine("");
  if (arguments.empty()) {
    WriteOutLine(usageLine);
    // Must not return: front() below needs a non-empty list.
    EndConverter();
  }
  const std::string& argument = arguments.front();
  if (arguments.size() > 1) Diagnose(IgnoredNamesLine(arguments));
  ExpectDosName(argument);
  const std::string pathList = PathListFromEnvironment();
  std::optional<SearchFailure> failure;
  std::optional<FoundSource> found = FindSource(argument, pathList, HostFileAt, &failure);
  // Comes before the test for a missing source, because a decisive failure also leaves `found`
  // empty and would otherwise be reported as not found.
  if (failure && failure->decisive) {
    const CandidateResult& result = failure->result;
    StopWithRunError(DosError(result.error, FileOp::Open, result.failedAt), FileOp::Open, 0,
                     {failure->candidate, result.mappedTo,
                      WithDriveNote(FailureReason(*failure), failure->candidate)});
  }
  if (!found) {
    WriteOutLine(NotFoundLine(argument));
    FlushOut();
    StopOnFile(ExitCode::NotFound, {argument, MapDosName(argument, TextCapacity).hostPath,
                                    NotFoundReason(argument, pathList, failure)});
  }
  return *found;
}

// Builds the text in steps: the basic reason, the PATH remark, the drive note, then the failed
// lookup. ConverterFrontEnd gets here only with a failure that was not decisive.
std::string NotFoundReason(std::string_view argument, std::string_view pathList,
                           const std::optional<SearchFailure>& failure) {
  std::string reason = "not found";
  const MappedName mapped = MapDosName(argument, TextCapacity);
  if (mapped.outcome == MapOutcome::TooLong) {
    reason = "name longer than " + std::to_string(TextCapacity) + " characters";
  }
  // A directory is no source, and no file of that name along PATH was found.
  if (mapped.outcome == MapOutcome::Mapped && IsHostDirectory(mapped.hostPath)) {
    // Replaces the basic reason and, through the else, leaves out the PATH remark.
    reason = "is a directory";
  } else if (!pathList.empty()) {
    reason += " (not on PATH either)";
  }
  reason = WithDriveNote(reason, argument);
  if (failure) {
    reason += "; " + Escaped(failure->candidate, EscapeStyle::Shell) +
              " could not be searched: " + FailureReason(*failure);
  }
  return reason;
}

MappedName RefuseSourceAsDestination(const FoundSource& source, std::string_view destination) {
  MappedName mapped = MapDosName(destination);
  if (mapped.outcome == MapOutcome::LookupFailed) StopOnUnmappedName(mapped, FileOp::Create);
  // The files are compared only when the destination has a host path; any other outcome goes back
  // to the caller in the result.
  if (mapped.outcome != MapOutcome::Mapped || !SameHostFile(source.hostPath, mapped.hostPath)) {
    return mapped;
  }
  WriteOutLine(SameFileLine(source.argument));
  FlushOut();
  // Nothing is returned after this, so the call must end the program.
  StopOnFile(ExitCode::Refused,
             {source.argument, source.hostPath,
              "is the destination " + std::string(destination) + " itself; nothing converted"});
}

void RefuseWrongKind(const FoundSource& source, std::string_view kind) {
  WriteOutLine(WrongKindLine(source.argument, kind));
  FlushOut();
  StopOnFile(ExitCode::Refused, {source.argument, source.hostPath, kind});
}

}  // namespace rux
