#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/host_options.h"

namespace rux {

// One option a program knows, named without its leading "--".
struct OptionSpec {
  std::string_view name;
  bool takesValue;  // given as "--name=V" or "--name V"
};

// A command line as the host passed it, read whole before anything is done.
struct CommandLine {
  // The arguments in order: each trimmed of characters of code 32 or less at
  // both ends; arguments empty after trimming are left out.
  std::vector<std::string> arguments;
  // The options in the order given: name and value ("" for one without).
  std::vector<std::pair<std::string, std::string>> options;

  bool Has(std::string_view name) const;
  // The value the option was given last, or nothing when it was not given.
  std::optional<std::string> Value(std::string_view name) const;
};

// Reads argv. "--help" and "--version" answer wherever they stand (on
// standard output, exit code 0). "--" ends the options: what follows is
// arguments. An option the program does not know, or one without its value,
// ends the program with one line on standard error and exit code 1, before
// anything is written.
CommandLine ReadCommandLine(int argc, char** argv, std::span<const OptionSpec> options,
                            const ProgramHelp& help);

}  // namespace rux
