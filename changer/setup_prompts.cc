#include "changer/setup_prompts.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "changer/changer_texts.h"
#include "changer/screen_layout.h"
#include "common/record_format.h"
#include "common/text_file.h"
#include "platform/child_process.h"
#include "platform/dos_name.h"

namespace rux {

namespace {

constexpr std::uint8_t LocationRow = 5;
constexpr std::uint8_t ExternalPathRow = 6;
constexpr std::uint8_t InterpreterRow = 7;
constexpr std::uint8_t FirstColumn = 1;

// The interpreter gets at most this much of its argument string.
constexpr std::size_t ArgumentLimit = 126;
// The status before the first start, and after an empty answer: the
// prompt must come again.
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

// Shows the child's output as a DOS program prints it: every line ends
// in CR LF, also where the host's programs end it in LF alone.
auto ChildOutputShower(Console& console) {
  return [&console, afterCr = false](std::string_view bytes) mutable {
    std::string shown;
    for (char byte : bytes) {
      if (byte == static_cast<char>(LF) && !afterCr) shown += static_cast<char>(CR);
      shown += byte;
      afterCr = byte == static_cast<char>(CR);
    }
    console.WriteText(shown);
    console.Flush();  // the child's words show as they come
  };
}

}  // namespace

bool ProbeOpen(std::string_view dosName) {
  SourceFile file;
  int error = 0;
  if (file.TryOpen(dosName, error) != ProbeOutcome::Opened) return false;
  file.Close();
  return true;
}

void AskTextLocation(Console& console) {
  for (;;) {
    console.SetForeground(LightGrey);
    console.MoveCursor(FirstColumn, LocationRow);
    console.ClearRowEnd();
    console.WriteText(texts::LocationPrompt);
    std::string answer = console.EditLine();
    if (ProbeOpen(Capped(answer + std::string(texts::ProbeSuffix), TextCapacity))) return;
  }
}

void AskExternalPath(Console& console, ChangerState& state) {
  int startStatus = NotStarted;
  std::string answer;
  while (startStatus != 0) {
    // No colour of its own: the prompt stands in what the location prompt set.
    console.MoveCursor(FirstColumn, ExternalPathRow);
    console.ClearRowEnd();
    console.WriteText(texts::ExternalPathPrompt);
    answer = console.EditLine();
    std::string command = Capped(std::string(texts::MakeDirCommand) + answer, TextCapacity);
    command = Capped(std::string(texts::InterpreterSwitch) + command, TextCapacity);
    startStatus = StartInterpreter(console, command);
    if (answer.empty()) startStatus = NotStarted;
    console.MoveCursor(FirstColumn, InterpreterRow);
    console.ClearRowEnd();
  }
  state.externalPath = Capped(answer + std::string(texts::DirectorySeparator), TextCapacity);
}

int StartInterpreter(Console& console, std::string_view arguments) {
  std::vector<std::string> pieces = SplitArguments(arguments.substr(0, ArgumentLimit));
  const std::function<void(std::string_view)> show = ChildOutputShower(console);

  if (const char* interpreter = std::getenv(texts::InterpreterVariable)) {
    std::string program = Capped(Capped(interpreter, TextCapacity), DosNameLimit);
    return RunChild(program, pieces, show);
  }

  // No interpreter named: the host makes the directory itself, with the
  // answer (what follows "/C md ") mapped the way the file layer maps names.
  // A name that maps to nothing goes as typed, so that mkdir reports it.
  std::vector<std::string> mkdirArguments{std::string(texts::EndOfOptions)};
  if (pieces.size() > AnswerPiece) {
    const std::string& name = pieces[AnswerPiece];
    std::optional<std::string> hostPath = ResolveDosName(name);
    mkdirArguments.push_back(hostPath ? *hostPath : name);
  }
  return RunChild(std::string(texts::HostMakeDir), mkdirArguments, show);
}

}  // namespace rux
