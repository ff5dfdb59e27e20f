#include "changer/setup_prompts.h"

#include <optional>
#include <string>
#include <string_view>

#include "changer/changer_texts.h"
#include "changer/file_failure.h"
#include "changer/file_probe.h"
#include "changer/interpreter.h"
#include "changer/screen_layout.h"
#include "common/record_format.h"
#include "platform/dos_name.h"
#include "platform/exit_codes.h"
#include "platform/host_file.h"

namespace rux {

namespace {

constexpr std::uint8_t LocationRow = 5;
constexpr std::uint8_t ExternalPathRow = 6;
constexpr std::uint8_t FirstColumn = 1;
// A reason stays within one row: the last column is left free so that the
// cursor does not wrap onto row 8.
constexpr std::size_t ReasonWidth = 79;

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
  const std::optional<std::string> directory = ResolveDosName(answer);
  if (directory && CheckLinksOnTheWay(*directory) != 0)
    StopNamingFile(Number(RunError::AccessDenied), FileOp::Create, answer, LastFailureReason());
}

std::string Reason(std::string_view opening, std::string_view why, std::string_view name) {
  return std::string(opening) + " (" + std::string(why) + "): " + std::string(name);
}

// Row 7 while a prompt asks again: the reason, cut to the row, in the
// colour that is current.
class ReasonLine {
 public:
  explicit ReasonLine(Console& console) : console_(console) {}
  void Show(std::string_view reason) {
    console_.MoveCursor(FirstColumn, ReasonRow);
    console_.ClearRowEnd();
    console_.WriteText(reason.substr(0, ReasonWidth));
    shown_ = true;
  }
  // The next answer wipes the last reason; the cursor stays where the
  // answer left it.
  void Wipe() {
    if (!shown_) return;
    const ScreenGrid& grid = console_.Grid();
    const auto column = static_cast<std::uint8_t>(grid.cursorColumn);
    const auto row = static_cast<std::uint8_t>(grid.cursorRow);
    console_.MoveCursor(FirstColumn, ReasonRow);
    console_.ClearRowEnd();
    console_.MoveCursor(column, row);
    shown_ = false;
  }

 private:
  Console& console_;
  bool shown_ = false;
};

}  // namespace

void AskTextLocation(Console& console) {
  ReasonLine reason(console);
  for (;;) {
    console.SetForeground(LightGrey);
    console.MoveCursor(FirstColumn, LocationRow);
    console.ClearRowEnd();
    console.WriteText(texts::LocationPrompt);
    const std::string answer = console.EditLine();
    reason.Wipe();
    const std::string name = Capped(answer + std::string(texts::ProbeSuffix), TextCapacity);
    // A name that does not fit names no file: never one cut to fit.
    if (name.size() > DosNameLimit) {
      reason.Show(Reason(texts::WhyNoPcbtext, texts::NameTooLong, name));
      continue;
    }
    int error = 0;
    switch (ProbeOpen(name, error)) {
      case ProbeOutcome::Opened:
        return;
      case ProbeOutcome::Missing:
        reason.Show(Reason(texts::WhyNoPcbtext, texts::NotThere, name));
        break;
      case ProbeOutcome::Failed:
        reason.Show(Reason(texts::WhyNoPcbtext, DosErrorReason(error), name));
        break;
    }
  }
}

void AskExternalPath(Console& console, ChangerState& state) {
  ReasonLine reason(console);
  int startStatus = NotStarted;
  std::string answer;
  while (startStatus != 0) {
    // No colour of its own: the prompt stands in what the location prompt set.
    console.MoveCursor(FirstColumn, ExternalPathRow);
    console.ClearRowEnd();
    console.WriteText(texts::ExternalPathPrompt);
    answer = console.EditLine();
    reason.Wipe();
    std::string command = Capped(std::string(texts::MakeDirCommand) + answer, TextCapacity);
    command = Capped(std::string(texts::InterpreterSwitch) + command, TextCapacity);
    // A command that would be cut would make the directory under a cut name.
    const bool tooLong = command.size() > InterpreterArgumentLimit;
    if (!tooLong) StopAtPlantedLink(answer);
    startStatus =
        tooLong ? NotStarted : StartInterpreter(console, command, state.interpreterOutput);
    const int started = startStatus;
    if (answer.empty()) startStatus = NotStarted;
    console.MoveCursor(FirstColumn, ReasonRow);
    console.ClearRowEnd();
    if (tooLong)
      reason.Show(texts::WhyPathTooLong);
    else if (started != 0)
      reason.Show(Reason(texts::WhyNoInterpreter, DosErrorReason(started), InterpreterProgram()));
    else if (answer.empty())
      reason.Show(texts::WhyNoPath);
  }
  state.externalPath = Capped(answer + std::string(texts::DirectorySeparator), TextCapacity);
}

}  // namespace rux
