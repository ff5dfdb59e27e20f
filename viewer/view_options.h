#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/command_line.h"
#include "viewer/prompt_texts.h"

namespace rux {

// The records shown, counted from 1, both ends included; a display file's
// lines, whose `last` is EveryLine when no range was given.
struct RecordRange {
  std::size_t first = 1;
  std::size_t last = 0;
  bool operator==(const RecordRange&) const = default;
};

inline constexpr std::size_t EveryLine = std::numeric_limits<std::size_t>::max();

// "N" or "A-B" in decimal digits, 1 <= A <= B <= RecordCount; nothing for
// anything else.
std::optional<RecordRange> ReadRecordRange(std::string_view text);

enum class OutputForm { Terminal, Html, Ans };
enum class ColourWhen { Auto, Always, Never };

// "auto", "always" and "never" and the other words ls takes for them.
std::optional<ColourWhen> ReadColourWhen(std::string_view text);

struct ViewOptions {
  std::string name;                   // the file, as typed
  std::optional<std::string> output;  // written instead of standard output
  SourceKind kind = SourceKind::Guess;
  OutputForm form = OutputForm::Terminal;
  ColourWhen colour = ColourWhen::Auto;
  RecordRange range;
  bool utf8 = false;   // a listing or display file is UTF-8 without its mark
  bool sauce = false;  // the ANSI file ends with a SAUCE record
};

// The options ruxview knows, for ReadCommandLine.
std::span<const OptionSpec> ViewOptionSpecs();
std::span<const OptionHelp> ViewOptionHelp();

// What the command line asks for, or in `slip` the standard-error text
// (without the program name) of the first thing wrong with it.
struct ViewOptionsReading {
  ViewOptions options;
  std::string slip;
};
ViewOptionsReading ReadViewOptions(const CommandLine& line);

// Whether the terminal form sends colours: the flag first; under auto, none
// for NO_COLOR (set and not empty), for a terminal that takes no colour
// codes, or when standard output is not a terminal.
bool ColoursWanted(ColourWhen when, bool outputIsTerminal, const char* noColour,
                   bool terminalTakesColours);

// Whether a terminal of type `term` (TERM's value) takes colour codes: not
// when it is unset, empty or "dumb".
bool TermTakesColours(const char* term);

}  // namespace rux
