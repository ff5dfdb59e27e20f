#include "changer/setup_prompts.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "changer/changer_texts.h"
#include "changer/file_failure.h"
#include "changer/file_probe.h"
#include "changer/host_name.h"
#include "changer/interpreter.h"
#include "changer/screen_layout.h"
#include "common/name_errors.h"
#include "common/record_format.h"
#include "platform/dos_name.h"
#include "platform/exit_codes.h"
#include "platform/host_file.h"

namespace rux {

namespace {

constexpr std::uint8_t LocationRow = 5;
constexpr std::uint8_t ExternalPathRow = 6;
constexpr std::uint8_t FirstColumn = 1;

// The status before the first start, and after an empty or refused answer:
// the prompt must come again.
constexpr int NotStarted = 2;

std::string Capped(std::string text, std::size_t capacity) {
  if (text.size() > capacity) text.resize(capacity);
  return text;
}

// The directory is made, or taken as it stands, only where no link planted
// by another user leads.
void StopAtPlantedLink(std::string_view answer) {
  if (answer.size() > DosNameLimit) return;
  const std::string hostName = HostName(answer);
  const std::optional<std::string> directory = ResolveDosName(hostName);
  if (directory && CheckLinksOnTheWay(*directory) != 0)
    StopNamingFile(Number(RunError::AccessDenied), FileOp::Create, hostName, LastFailureReason());
}

// "<opening> (<why>): <name>", cut to the row it is shown on; blanks at
// its end show nothing and are left out.
std::string Reason(std::string_view opening, std::string_view why, std::string_view name) {
  std::string reason = std::string(opening) + " (" + std::string(why) + "): " + std::string(name);
  reason.resize(std::min(reason.size(), ReasonWidth));
  while (!reason.empty() && reason.back() == ' ') reason.pop_back();
  return reason;
}

}  // namespace

void AskTextLocation(Console& console, RunObserver& observer) {
  for (;;) {
    console.SetForeground(LightGrey);
    console.MoveCursor(FirstColumn, LocationRow);
    console.ClearRowEnd();
    console.WriteText(texts::LocationPrompt);
    const std::string answer = console.EditLine();
    observer.Answered();
    const std::string name = Capped(answer + std::string(texts::ProbeSuffix), TextCapacity);
    // A name that does not fit names no file: never one cut to fit.
    if (name.size() > DosNameLimit) {
      observer.AskedAgain(Reason(texts::WhyNoPcbtext, texts::NameTooLong, name));
      continue;
    }
    int error = 0;
    switch (ProbeOpen(HostName(name), error)) {
      case ProbeOutcome::Opened:
        return;
      case ProbeOutcome::Missing:
        observer.AskedAgain(Reason(texts::WhyNoPcbtext, texts::NotThere, name));
        break;
      case ProbeOutcome::Failed:
        observer.AskedAgain(Reason(texts::WhyNoPcbtext, DosErrorReason(error), name));
        break;
    }
  }
}

void AskExternalPath(Console& console, ChangerState& state, RunObserver& observer) {
  int startStatus = NotStarted;
  std::string answer;
  while (startStatus != 0) {
    // No colour of its own: the prompt stands in what the location prompt set.
    console.MoveCursor(FirstColumn, ExternalPathRow);
    console.ClearRowEnd();
    console.WriteText(texts::ExternalPathPrompt);
    answer = console.EditLine();
    observer.Answered();
    std::string command = Capped(std::string(texts::MakeDirCommand) + answer, TextCapacity);
    command = Capped(std::string(texts::InterpreterSwitch) + command, TextCapacity);
    // A command that would be cut would make the directory under a cut name;
    // one on an unmapped drive would make it at the host's root.
    const bool tooLong = command.size() > InterpreterArgumentLimit;
    const std::string unsetDrive = UnsetDriveReason(answer);
    const bool refused = tooLong || !unsetDrive.empty();
    if (!refused) StopAtPlantedLink(answer);
    startStatus =
        refused ? NotStarted : StartInterpreter(console, command, observer.ChildOutputTo());
    const int started = startStatus;
    if (answer.empty()) startStatus = NotStarted;
    // The row on which the interpreter's words appear.
    console.MoveCursor(FirstColumn, ReasonRow);
    console.ClearRowEnd();
    if (tooLong)
      observer.AskedAgain(texts::WhyPathTooLong);
    else if (!unsetDrive.empty())
      observer.AskedAgain(unsetDrive);
    else if (started != 0)
      observer.AskedAgain(
          Reason(texts::WhyNoInterpreter, DosErrorReason(started), InterpreterProgram()));
    else if (answer.empty())
      observer.AskedAgain(texts::WhyNoPath);
  }
  state.externalPath = Capped(answer + std::string(texts::DirectorySeparator), TextCapacity);
}

}  // namespace rux
