#include "changer/external_directory.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "changer/changer_texts.h"
#include "changer/external_files.h"
#include "changer/file_failure.h"
#include "changer/host_name.h"
#include "changer/interpreter.h"
#include "common/name_errors.h"
#include "platform/dos_name.h"
#include "platform/exit_codes.h"
#include "platform/host_file.h"

namespace rux {

namespace {

// The directory the external templates live in, "ext" below the current one.
constexpr std::string_view TemplateDirectory =
    texts::ExternalTemplatePrefix.substr(0, texts::ExternalTemplatePrefix.rfind('\\'));

// The directory is made, or taken as it stands, only where no link planted
// by another user leads.
void StopAtPlantedLink(std::string_view answer) {
  if (answer.size() > DosNameLimit) return;
  const std::string hostName = HostName(answer);
  const std::optional<std::string> directory = ResolveDosName(hostName);
  if (directory && CheckLinksOnTheWay(*directory) != 0)
    StopNamingFile(Number(RunError::AccessDenied), FileOp::Create, hostName, LastFailureReason());
}

// md without an interpreter: the answer mapped as every file name is, and
// only its last component made.
std::string MakeDirectoryHere(std::string_view answer) {
  const MappedName mapped = MapDosName(HostName(answer));
  switch (mapped.outcome) {
    case MapOutcome::Mapped:
      break;
    case MapOutcome::TooLong:
      return PromptReason(texts::WhyNoDirectory, texts::NameTooLong, answer);
    case MapOutcome::Unnamed:
      return PromptReason(texts::WhyNoDirectory, texts::NotAName, answer);
    case MapOutcome::LookupFailed:
      return PromptReason(texts::WhyNoDirectory, std::strerror(mapped.error), answer);
  }
  if (int err = MakeHostDirectory(mapped.hostPath))
    return PromptReason(texts::WhyNoDirectory, std::strerror(err), answer);
  return {};
}

}  // namespace

std::string RefusalBeforeMaking(std::string_view externalPath, std::uint64_t files) {
  // Writing into the templates' own directory would replace every template
  // with its own substituted first line.
  const std::optional<std::string> external = ResolveDosName(HostName(externalPath));
  const std::optional<std::string> templates = ResolveDosName(TemplateDirectory);
  if (external && templates && SameHostFile(*external, *templates))
    return std::string(texts::TemplateDirectoryRefusal);
  // The last file has the longest name; none is ever written under a cut one.
  const std::string last = DisplayFileName(externalPath, files);
  if (last.size() > DosNameLimit)
    return PromptReason(texts::WhyNoDisplayFiles, texts::NameTooLong, last);
  return {};
}

std::string MakeExternalDirectory(Console& console, std::string_view answer, ChildOutput output) {
  // An answer holds at most 126 characters: the command never passes a
  // text's capacity.
  const std::string command = std::string(texts::InterpreterSwitch) +
                              std::string(texts::MakeDirCommand) + std::string(answer);
  // A command that would be cut would make the directory under a cut name;
  // one on an unmapped drive would make it at the host's root.
  if (command.size() > InterpreterArgumentLimit) return std::string(texts::WhyPathTooLong);
  if (std::string unsetDrive = UnsetDriveReason(answer); !unsetDrive.empty()) return unsetDrive;
  StopAtPlantedLink(answer);
  if (std::getenv(texts::InterpreterVariable) == nullptr)
    return answer.empty() ? std::string(texts::WhyNoPath) : MakeDirectoryHere(answer);
  const int started = StartInterpreter(console, command, output);
  if (started != 0)
    return PromptReason(texts::WhyNoInterpreter, DosErrorReason(started), InterpreterProgram());
  if (answer.empty()) return std::string(texts::WhyNoPath);
  return {};
}

std::string RefusalAfterMaking(std::string_view externalPath) {
  const std::string first = DisplayFileName(externalPath, 1);
  const MappedName mapped = MapDosName(HostName(first));
  if (mapped.outcome != MapOutcome::Mapped) {
    const bool failed = mapped.outcome == MapOutcome::LookupFailed;
    return PromptReason(texts::WhyNoDisplayFiles,
                        failed ? std::string_view(std::strerror(mapped.error)) : texts::NotAName,
                        externalPath);
  }
  if (ProbeBeside(mapped.hostPath) != 0)
    return PromptReason(texts::WhyNoDisplayFiles, LastFailureReason(), externalPath);
  return {};
}

}  // namespace rux
