#include "changer/interpreter.h"

#include <algorithm>
#include <cstdlib>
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
  const char* interpreter = std::getenv(texts::InterpreterVariable);
  if (interpreter == nullptr) return {};
  return std::string(interpreter).substr(0, std::min(TextCapacity, DosNameLimit));
}

int StartInterpreter(Console& console, std::string_view arguments, ChildOutput output) {
  // The host gets the answer in the locale's character set, as it was typed.
  std::vector<std::string> childArguments;
  for (const std::string& piece : SplitArguments(arguments.substr(0, InterpreterArgumentLimit)))
    childArguments.push_back(HostName(piece));
  console.SuspendForChild();
  const int status = RunChild(InterpreterProgram(), childArguments, output);
  console.ResumeAfterChild();
  return status;
}

}  // namespace rux
