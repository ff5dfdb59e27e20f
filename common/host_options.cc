/*
 * Builds the help and version texts from a program's ProgramHelp and, when the command line is
 * exactly one of the two long options, hands the matching text to EndWithText. For other command
 * lines AnswerHostOptions returns without output and the program goes on to read its arguments
 * itself.
 */
#include "common/host_options.h"

#include <algorithm>
#include <string>

#include "common/stop.h"

namespace rux {

namespace {

constexpr std::string_view Indent = "  ";
constexpr std::size_t ColumnGap = 2;

const OptionHelp HostOptionHelp[] = {
    {"-h, --help", "show this help and exit"},
    {"--version", "show the version and exit"},
};

}  // namespace

std::string HelpText(const ProgramHelp& help) {
  std::size_t width = 0;
  for (const OptionHelp& o : help.options) width = std::max(width, o.form.size());
  for (const OptionHelp& o : HostOptionHelp) width = std::max(width, o.form.size());
  std::string text =
      std::string(help.usage) + "\n\n" + std::string(help.summary) + "\n\nOptions:\n";
  auto add = [&](const OptionHelp& o) {
    text += std::string(Indent) + std::string(o.form);
    // The width was taken over both lists, so this subtraction cannot wrap below zero. With "-h,
    // --help" (10 characters) as the longest form, "--version" gets 10 - 9 + 2 = 3 spaces.
    text.append(width - o.form.size() + ColumnGap, ' ');
    text += std::string(o.summary) + "\n";
  };
  for (const OptionHelp& o : help.options) add(o);
  for (const OptionHelp& o : HostOptionHelp) add(o);
  text += "\nThe manual page tells the whole story: man " + std::string(help.command) + "\n";
  return text;
}

std::string VersionText(const ProgramHelp& help) {
  return std::string(help.command) + " (Rux) " RUX_VERSION "\n" RUX_COPYRIGHT "; MIT License\n";
}

void AnswerHostOptions(int argc, char** argv, const ProgramHelp& help) {
  if (argc != 2) return;
  std::string text;
  const std::string_view option = argv[1];
  if (option == "--version") {
    text = VersionText(help);
  } else if (option == "--help") {
    text = HelpText(help);
  } else {
    return;
  }
  EndWithText(text);
}

}  // namespace rux
