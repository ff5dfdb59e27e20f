#pragma once

#include <string_view>

namespace rux {

// What "--help" prints for one program.
struct ProgramHelp {
  std::string_view command;  // the host command name, e.g. "ruxc"
  std::string_view usage;    // the usage line
  std::string_view summary;  // what the program does, one or more lines
};

// When "--help" or "--version" is the whole command line, prints the help or
// the version on standard output and exits 0. Any other command line is left
// to the program.
void AnswerHostOptions(int argc, char** argv, const ProgramHelp& help);

}  // namespace rux
