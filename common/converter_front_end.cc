#include "common/converter_front_end.h"

#include <cstdlib>

#include "common/converter_output.h"
#include "common/diagnostic.h"
#include "common/record_format.h"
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
  if (candidate.empty() ||
      (candidate.back() != DriveMark && candidate.back() != DirectorySeparator)) {
    candidate.push_back(DirectorySeparator);
  }
  candidate.append(argument);
  return candidate;
}

}  // namespace

std::optional<std::string> HostFileAt(const std::string& candidate) {
  std::optional<std::string> hostPath = ResolveDosName(candidate);
  if (!hostPath || !IsHostFile(*hostPath)) return std::nullopt;
  return hostPath;
}

std::string PathListFromEnvironment() {
  const char* value = std::getenv("PATH");
  if (value == nullptr) return {};
  return std::string(value).substr(0, TextCapacity);
}

std::optional<FoundSource> FindSource(std::string_view argument, std::string_view pathList,
                                      const CandidateTest& test) {
  auto hit = [&](const std::string& candidate) -> std::optional<FoundSource> {
    if (candidate.size() > TextCapacity) return std::nullopt;
    std::optional<std::string> hostPath = test(candidate);
    if (!hostPath) return std::nullopt;
    return FoundSource{std::string(argument), *hostPath};
  };
  if (auto found = hit(std::string(argument))) return found;
  std::size_t position = 0;
  while (position < pathList.size()) {
    std::size_t end = pathList.find(PathEntrySeparator, position);
    if (end == std::string_view::npos) end = pathList.size();
    std::string_view entry = pathList.substr(position, end - position);
    position = end + 1;
    if (auto found = hit(Candidate(entry, argument))) return found;
  }
  return std::nullopt;
}

std::string NotFoundLine(std::string_view argument) {
  return "Error: " + std::string(argument) + " not found on disk, aborting...";
}

std::string SameFileLine(std::string_view argument) {
  return "Error: " + std::string(argument) + " is the destination itself, aborting...";
}

std::string WrongKindLine(std::string_view argument, std::string_view kind) {
  return "Error: " + std::string(argument) + " is " + std::string(kind) + ", aborting...";
}

FoundSource ConverterFrontEnd(std::string_view titleLine, std::string_view usageLine,
                              const std::vector<std::string>& arguments) {
  WriteOutLine("");
  WriteOutLine(titleLine);
  WriteOutLine(CreditsLine);
  WriteOutLine("");
  if (arguments.empty()) {
    WriteOutLine(usageLine);
    EndConverter(EXIT_SUCCESS);
  }
  const std::string& argument = arguments.front();
  std::optional<FoundSource> found = FindSource(argument, PathListFromEnvironment());
  if (!found) {
    WriteOutLine(NotFoundLine(argument));
    EndConverter(ExitNotFound);
  }
  return *found;
}

void RefuseSourceAsDestination(const FoundSource& source, std::string_view destination) {
  std::optional<std::string> destinationPath = ResolveDosName(destination);
  if (!destinationPath || !SameHostFile(source.hostPath, *destinationPath)) return;
  WriteOutLine(SameFileLine(source.argument));
  EndConverter(ExitRefused);
}

void RefuseWrongKind(const FoundSource& source, std::string_view kind) {
  WriteOutLine(WrongKindLine(source.argument, kind));
  DiagnoseName(source.argument, source.hostPath, kind);
  EndConverter(ExitRefused);
}

}  // namespace rux
