#pragma once

#include <span>
#include <string>
#include <string_view>

namespace rux {

// One line of the option list that "--help" prints.
struct OptionHelp {
  std::string_view form;     // as typed, e.g. "--range A-B"
  std::string_view summary;  // what it does, one line
};

// What "--help" prints for one program.
struct ProgramHelp {
  std::string_view command;  // the host command name, e.g. "ruxc"
  std::string_view usage;    // the usage line
  std::string_view summary;  // what the program does, one or more lines
  // The program's own options; "--help" and "--version" are listed after them.
  std::span<const OptionHelp> options = {};
};

// The whole text that "--help" prints: the usage line, the summary, the
// option list and where the manual page is.
std::string HelpText(const ProgramHelp& help);

// The line that "--version" prints.
std::string VersionText(const ProgramHelp& help);

// When "--help" or "--version" is the whole command line, prints the help or
// the version on standard output and exits 0. Any other command line is left
// to the program.
void AnswerHostOptions(int argc, char** argv, const ProgramHelp& help);

}  // namespace rux
