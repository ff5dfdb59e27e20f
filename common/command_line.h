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
  bool takesValue;     // given as "--name=V" or "--name V"
  char letter = '\0';  // also given as "-x" (with its value next), when set
};

// A command line as the host passed it, read whole before anything is done.
struct CommandLine {
  // The arguments in order: each trimmed of characters of code 32 or less at
  // both ends; arguments empty after trimming are left out.
  std::vector<std::string> arguments;
  // The options in the order given: name and value ("" for one without).
  // Values are kept exactly as given, untrimmed.
  std::vector<std::pair<std::string, std::string>> options;

  bool Has(std::string_view name) const;
  // The value the option was given last, or nothing when it was not given.
  std::optional<std::string> Value(std::string_view name) const;
};

// What a command line asks for, told apart before anything is done.
struct CommandLineReading {
  enum class Outcome {
    Run,      // `line` holds what the program works with
    Help,     // "--help" stood first of the two host options
    Version,  // "--version" did
    Slip,     // `slip` says what was wrong
  };
  Outcome outcome = Outcome::Run;
  CommandLine line;
  // For Slip: the text of the standard-error line, without the program name.
  std::string slip;
};

// Reads the elements after the command name. "--help" ("-h") and
// "--version" answer wherever they stand before "--", even beside a slip; otherwise the
// first unknown option, missing value or value given to an option without
// one is the slip.
CommandLineReading ParseCommandLine(std::span<const std::string_view> elements,
                                    std::span<const OptionSpec> options, std::string_view command);

// Reads argv. "--help" and "--version" answer wherever they stand (on
// standard output, exit code 0). "--" ends the options: what follows is
// arguments. An option the program does not know, or one without its value,
// ends the program with one line on standard error and exit code 1, before
// anything is written.
CommandLine ReadCommandLine(int argc, char** argv, std::span<const OptionSpec> options,
                            const ProgramHelp& help);

}  // namespace rux
