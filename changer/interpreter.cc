#include "changer/interpreter.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "changer/changer_texts.h"
#include "changer/host_name.h"
#include "common/record_format.h"
#include "platform/dos_name.h"

namespace rux {

namespace {

// Where the answer stands among the split arguments: "/C", "md", answer.
constexpr std::size_t AnswerPiece = 2;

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

}  // namespace

std::string InterpreterProgram() {
  if (const char* interpreter = std::getenv(texts::InterpreterVariable))
    return std::string(interpreter).substr(0, std::min(TextCapacity, DosNameLimit));
  return std::string(texts::HostMakeDir);
}

int StartInterpreter(Console& console, std::string_view arguments, ChildOutput output) {
  std::vector<std::string> pieces = SplitArguments(arguments.substr(0, InterpreterArgumentLimit));
  // The host gets the answer in the locale's character set, as it was typed.
  std::vector<std::string> childArguments;
  for (const std::string& piece : pieces) childArguments.push_back(HostName(piece));
  if (std::getenv(texts::InterpreterVariable) == nullptr) {
    // No interpreter named: the host makes the directory itself, with the
    // answer (what follows "/C md ") mapped the way the file layer maps
    // names. A name that maps to nothing goes as typed, so that mkdir
    // reports it; so does one too long to map whole, never made cut.
    childArguments = {std::string(texts::EndOfOptions)};
    if (pieces.size() > AnswerPiece) {
      const std::string& name = pieces[AnswerPiece];
      std::optional<std::string> hostPath;
      if (name.size() <= DosNameLimit) hostPath = ResolveDosName(HostName(name));
      childArguments.push_back(hostPath ? *hostPath : HostName(name));
    }
  }
  console.SuspendForChild();
  const int status = RunChild(InterpreterProgram(), childArguments, output);
  console.ResumeAfterChild();
  return status;
}

}  // namespace rux
