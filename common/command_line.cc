/*
 * Sorts a program's command-line words into options and arguments, and settles whether to run,
 * show help, show the version or stop with a message. ParseCommandLine does the sorting without
 * ending the program and returns the outcome with the parsed line; ReadCommandLine feeds it argv
 * and acts on the outcome. The caller's options are looked up together with the built-in help and
 * version, and a request for either of those outranks a mistake elsewhere on the line.
 */
#include "common/command_line.h"

#include <algorithm>

#include "common/diagnostic.h"
#include "common/escaped_text.h"
#include "common/stop.h"

namespace rux {

namespace {

constexpr std::string_view OptionMark = "--";
constexpr std::string_view EndOfOptions = "--";
constexpr char ValueMark = '=';
constexpr unsigned char LastTrimmedCode = 32;

const OptionSpec HostOptions[] = {{"help", false, 'h'}, {"version", false}};

// Without the cast, bytes above 127 would be negative where char is signed, and would be trimmed
// as if they were blanks.
bool Trimmed(char c) { return static_cast<unsigned char>(c) <= LastTrimmedCode; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && Trimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && Trimmed(text.back())) text.remove_suffix(1);
  return text;
}

// The caller's list is searched first, so its entry wins over a built-in one with the same name or
// letter. The result points into one of the lists and lasts no longer than that list.
template <typename Match>
const OptionSpec* FindBy(std::span<const OptionSpec> options, Match match) {
  for (std::span<const OptionSpec> list : {options, std::span<const OptionSpec>(HostOptions)}) {
    auto it = std::find_if(list.begin(), list.end(), match);
    if (it != list.end()) return &*it;
  }
  return nullptr;
}

const OptionSpec* Find(std::span<const OptionSpec> options, std::string_view name) {
  return FindBy(options, [&](const OptionSpec& o) { return o.name == name; });
}

// "-x" for an option whose letter is x: its name, or nothing. Other words
// that begin with one "-" are arguments.
std::optional<std::string_view> LetterOption(std::span<const OptionSpec> options,
                                             std::string_view element) {
  if (element.size() != 2 || element[0] != '-' || element[1] == '-') return std::nullopt;
  const OptionSpec* known = FindBy(
      options, [&](const OptionSpec& o) { return o.letter != '\0' && o.letter == element[1]; });
  if (known == nullptr) return std::nullopt;
  return known->name;
}

}  // namespace

bool CommandLine::Has(std::string_view name) const {
  return std::any_of(options.begin(), options.end(),
                     [&](const auto& option) { return option.first == name; });
}

// Searched from the back, so the last of repeated options wins. An option that takes no value
// yields an empty string, not nothing.
std::optional<std::string> CommandLine::Value(std::string_view name) const {
  for (auto it = options.rbegin(); it != options.rend(); ++it) {
    if (it->first == name) return it->second;
  }
  return std::nullopt;
}

CommandLineReading ParseCommandLine(std::span<const std::string_view> elements,
                                    std::span<const OptionSpec> options, std::string_view command) {
  CommandLineReading reading;
  const std::string tryHelp = " (try " + std::string(command) + " --help)";
  // Keeps the first mistake only; parsing goes on after it, so that a later "--help" is still
  // found.
  auto slip = [&](const std::string& text) {
    if (reading.slip.empty()) reading.slip = text + tryHelp;
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const std::string_view element = Trim(elements[i]);
    if (element.empty()) continue;
    const std::optional<std::string_view> letter =
        optionsEnded ? std::nullopt : LetterOption(options, element);
    if (!letter && (optionsEnded || !element.starts_with(OptionMark))) {
      reading.line.arguments.emplace_back(element);
      continue;
    }
    // Reached only once: after it, a second "--" is an ordinary argument.
    if (element == EndOfOptions) {
      optionsEnded = true;
      continue;
    }
    std::string_view name = letter.value_or(element.substr(OptionMark.size()));
    std::optional<std::string_view> value;
    // Split at the first "=": "--a=b=c" gives name "a" and value "b=c". "--a=" gives an empty
    // value that still counts as given, so the next element is not taken.
    if (std::size_t mark = name.find(ValueMark); !letter && mark != std::string_view::npos) {
      value = name.substr(mark + 1);
      name = name.substr(0, mark);
    }
    const OptionSpec* known = Find(options, name);
    const std::string shown =
        Escaped(std::string(OptionMark) + std::string(name), EscapeStyle::Shell);
    if (known == nullptr) {
      slip("unknown option " + shown);
      continue;
    }
    if (known->takesValue && !value) {
      // The next element is the value as given, untrimmed, whatever it holds.
      if (i + 1 == elements.size()) {
        slip("option " + shown + " needs a value");
        continue;
      }
      value = elements[++i];
    } else if (!known->takesValue && value) {
      slip("option " + shown + " takes no value");
      continue;
    }
    // The first of help and version decides; a later one leaves the outcome alone.
    if (reading.outcome == CommandLineReading::Outcome::Run) {
      if (name == "help") reading.outcome = CommandLineReading::Outcome::Help;
      if (name == "version") reading.outcome = CommandLineReading::Outcome::Version;
    }
    reading.line.options.emplace_back(std::string(name), std::string(value.value_or("")));
  }
  if (reading.outcome == CommandLineReading::Outcome::Run && !reading.slip.empty()) {
    reading.outcome = CommandLineReading::Outcome::Slip;
  }
  // A message is left only with the Slip outcome: "--bad --help" ends as Help with none.
  if (reading.outcome != CommandLineReading::Outcome::Slip) reading.slip.clear();
  return reading;
}

CommandLine ReadCommandLine(int argc, char** argv, std::span<const OptionSpec> options,
                            const ProgramHelp& help) {
  std::vector<std::string_view> elements;
  for (int i = 1; i < argc; ++i) elements.emplace_back(argv[i]);
  SetProgramName(help.command);
  CommandLineReading reading = ParseCommandLine(elements, options, help.command);
  switch (reading.outcome) {
    // Only Run returns. The Help case has no break and nothing is returned after the switch, so
    // EndWithText and StopWithLine must not come back.
    case CommandLineReading::Outcome::Run:
      return std::move(reading.line);
    case CommandLineReading::Outcome::Help:
      EndWithText(HelpText(help));
    case CommandLineReading::Outcome::Version:
      EndWithText(VersionText(help));
    case CommandLineReading::Outcome::Slip:
      break;
  }
  StopWithLine(reading.slip, ExitCode::Slip);
}

}  // namespace rux
