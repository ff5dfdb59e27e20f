#include "common/host_options.h"

#include <cstdlib>
#include <string>

#include "common/run_error.h"

namespace rux {

void AnswerHostOptions(int argc, char** argv, const ProgramHelp& help) {
  if (argc != 2) return;
  std::string text;
  const std::string_view option = argv[1];
  const std::string command(help.command);
  if (option == "--version") {
    text = command + " (Rux) " RUX_VERSION "\n" RUX_COPYRIGHT "; MIT License\n";
  } else if (option == "--help") {
    text = std::string(help.usage) + "\n\n" + std::string(help.summary) +
           "\n\nThe manual page tells the whole story: man " + command + "\n";
  } else {
    return;
  }
  std::exit(WriteStandardOutput(text) ? EXIT_SUCCESS : EXIT_FAILURE);
}

}  // namespace rux
