#include "common/host_options.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace rux {

namespace {

void Print(const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    ssize_t written = write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (written <= 0) std::_Exit(EXIT_FAILURE);
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace

void AnswerHostOptions(int argc, char** argv, const ProgramHelp& help) {
  if (argc != 2) return;
  const std::string_view option = argv[1];
  const std::string command(help.command);
  if (option == "--version") {
    Print(command + " (Rux) " RUX_VERSION "\n");
  } else if (option == "--help") {
    Print(std::string(help.usage) + "\n\n" + std::string(help.summary) +
          "\n\nThe manual page tells the whole story: man " + command + "\n");
  } else {
    return;
  }
  std::exit(EXIT_SUCCESS);
}

}  // namespace rux
