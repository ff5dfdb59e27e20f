#include "changer/setup_prompts.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "changer/changer_texts.h"
#include "changer/screen_layout.h"
#include "changer/summary.h"
#include "common/diagnostic.h"
#include "common/record_format.h"
#include "common/run_error.h"
#include "platform/dos_name.h"

namespace rux {

namespace {

constexpr std::uint8_t LocationRow = 5;
constexpr std::uint8_t ExternalPathRow = 6;
constexpr std::uint8_t FirstColumn = 1;
// A reason stays within one row: the last column is left free so that the
// cursor does not wrap onto row 8.
constexpr std::size_t ReasonWidth = 79;

// The interpreter gets at most this much of its argument string.
constexpr std::size_t ArgumentLimit = 126;
// The status before the first start, and after an empty or refused answer:
// the prompt must come again.
constexpr int NotStarted = 2;
// Where the answer stands among the split arguments: "/C", "md", answer.
constexpr std::size_t AnswerPiece = 2;

std::string Capped(std::string text, std::size_t capacity) {
  if (text.size() > capacity) text.resize(capacity);
  return text;
}

// "/C md answer" as the interpreter would see it: split at its first two
// blanks only, so that the answer stays one argument whatever it holds.
std::vector<std::string> SplitArguments(std::string_view arguments) {
  std::vector<std::string> pieces;
  for (std::size_t split = 0; split < AnswerPiece; ++split) {
    std::size_t blank = arguments.find(texts::ArgumentBlank);
    if (blank == std::string_view::npos) break;
    pieces.emplace_back(arguments.substr(0, blank));
    arguments.remove_prefix(blank + 1);
  }
  if (!arguments.empty()) pieces.emplace_back(arguments);
  return pieces;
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

std::string DosErrorReason(int error) {
  for (const auto& known : texts::DosErrorReasons) {
    if (known.error == error)
      return std::string(known.reason) + ", " + std::string(texts::ErrorNumberLabel) +
             std::to_string(error);
  }
  return std::string(texts::ErrorNumberLabel) + std::to_string(error);
}

void StopNamingFile(int error, FileOp op, std::string_view dosName, std::string_view reason) {
  std::string hostPath(dosName);
  if (dosName.size() <= DosNameLimit) hostPath = AbsoluteHostPath(dosName).value_or(hostPath);
  // The report and the line reach the shell once the terminal is back.
  DiscardPendingTemporary();
  RunBeforeStop();
  WriteStandardOutput(RunErrorReport(error, op, 0));
  DiagnoseName(dosName, hostPath, reason);
  std::_Exit(error);
}

ProbeOutcome ProbeOpen(std::string_view dosName, int& error) {
  SourceFile file;
  const ProbeOutcome outcome = file.TryOpen(dosName, error);
  if (outcome == ProbeOutcome::Opened) file.Close();
  return outcome;
}

bool ProbeOrStop(std::string_view dosName) {
  SourceFile file;
  int error = 0;
  const ProbeOutcome outcome = file.TryOpen(dosName, error);
  if (outcome == ProbeOutcome::Failed) file.StopWithOpenError(error);
  if (outcome == ProbeOutcome::Missing) return false;
  file.Close();
  return true;
}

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
    const bool tooLong = command.size() > ArgumentLimit;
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

std::string InterpreterProgram() {
  if (const char* interpreter = std::getenv(texts::InterpreterVariable))
    return Capped(Capped(interpreter, TextCapacity), DosNameLimit);
  return std::string(texts::HostMakeDir);
}

int StartInterpreter(Console& console, std::string_view arguments, ChildOutput output) {
  std::vector<std::string> pieces = SplitArguments(arguments.substr(0, ArgumentLimit));
  std::vector<std::string> childArguments = pieces;
  if (std::getenv(texts::InterpreterVariable) == nullptr) {
    // No interpreter named: the host makes the directory itself, with the
    // answer (what follows "/C md ") mapped the way the file layer maps
    // names. A name that maps to nothing goes as typed, so that mkdir
    // reports it; so does one too long to map whole, never made cut.
    childArguments = {std::string(texts::EndOfOptions)};
    if (pieces.size() > AnswerPiece) {
      const std::string& name = pieces[AnswerPiece];
      std::optional<std::string> hostPath;
      if (name.size() <= DosNameLimit) hostPath = ResolveDosName(name);
      childArguments.push_back(hostPath ? *hostPath : name);
    }
  }
  console.SuspendForChild();
  const int status = RunChild(InterpreterProgram(), childArguments, output);
  console.ResumeAfterChild();
  return status;
}

}  // namespace rux
