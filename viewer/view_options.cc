/*
 * Turns a command line already split into options and arguments into ViewOptions, and decides
 * whether colours are wanted. ReadViewOptions refuses clashing options first, then sets form, kind
 * and output, then reads the range and colour values, and takes the file name last. The first
 * mistake ends the reading with its message in `slip`, leaving the options partly filled, so a
 * caller must look at `slip` before using them.
 */
#include "viewer/view_options.h"

#include <array>
#include <string_view>
#include <utility>

#include "common/escaped_text.h"
#include "common/record_format.h"

namespace rux {

namespace {

constexpr std::size_t MaxNumberDigits = 3;  // RecordCount has three

// `true` marks an option that takes a value. The names must match the strings that ReadViewOptions
// asks for. Update the array size with the entries: too small a size fails to compile, too large a
// one leaves blank entries at the end.
constexpr std::array<OptionSpec, 10> Specs = {{
    {"range", true},
    {"records", false},
    {"listing", false},
    {"display", false},
    {"utf8", false},
    {"html", false},
    {"ans", false},
    {"sauce", false},
    {"color", true},
    {"output", true, 'o'},
}};

// The 748 here is plain text, while the check uses RecordCount; change them together.
constexpr std::array<OptionHelp, 10> Help = {{
    {"--range A-B", "show records A to B only (or one record: --range N), 1 to 748"},
    {"--records", "read FILE as a record file, whatever its first bytes say"},
    {"--listing", "read FILE as a listing, whatever its first bytes say"},
    {"--display", "read FILE as a board display file: each line a row, to its end"},
    {"--utf8", "read a listing or display file as UTF-8 without its mark"},
    {"--html", "write one HTML page instead of terminal output"},
    {"--ans", "write a classic ANSI file (code page 437, CR LF) instead"},
    {"--sauce", "end the ANSI file with a SAUCE record: title, date, width, font"},
    {"--color=WHEN", "colours on a terminal: auto (the default), always or never"},
    {"-o FILE", "write to FILE (--output FILE), replaced once all is written"},
}};

// Options that exclude each other, in the order their slips are told.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> Exclusive = {{
    {"html", "ans"},
    {"records", "listing"},
    {"display", "records"},
    {"display", "listing"},
}};

// The length is checked before any arithmetic, so a long run of digits cannot overflow. It also
// limits leading zeros: "012" is 12, but "0012" is refused, as are "0", signs and blanks.
std::optional<std::size_t> ReadRecordNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > MaxNumberDigits) return std::nullopt;
  std::size_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  if (number < 1 || number > RecordCount) return std::nullopt;
  return number;
}

}  // namespace

// Without a dash, substr takes the whole text and the one number serves as both ends: "12" is 12
// to 12. "5-" and "-5" leave one side empty and "1-2-3" leaves "2-3" as the last number, so
// ReadRecordNumber refuses them; "7-5" fails the order check.
std::optional<RecordRange> ReadRecordRange(std::string_view text) {
  const std::size_t dash = text.find('-');
  const std::optional<std::size_t> first = ReadRecordNumber(text.substr(0, dash));
  const std::optional<std::size_t> last =
      dash == std::string_view::npos ? first : ReadRecordNumber(text.substr(dash + 1));
  if (!first || !last || *first > *last) return std::nullopt;
  return RecordRange{*first, *last};
}

// Matches whole words in lower case only, so "Auto" or an empty value is refused.
std::optional<ColourWhen> ReadColourWhen(std::string_view text) {
  if (text == "auto" || text == "tty" || text == "if-tty") return ColourWhen::Auto;
  if (text == "always" || text == "yes" || text == "force") return ColourWhen::Always;
  if (text == "never" || text == "no" || text == "none") return ColourWhen::Never;
  return std::nullopt;
}

// The spans point into constant arrays that last as long as the program, so callers may keep them.
std::span<const OptionSpec> ViewOptionSpecs() { return Specs; }
std::span<const OptionHelp> ViewOptionHelp() { return Help; }

ViewOptionsReading ReadViewOptions(const CommandLine& line) {
  ViewOptionsReading reading;
  ViewOptions& options = reading.options;
  // Only the first clash in table order is told, even when the command line holds several.
  for (const auto& [one, other] : Exclusive) {
    if (line.Has(one) && line.Has(other)) {
      reading.slip =
          "--" + std::string(one) + " and --" + std::string(other) + " exclude each other";
      return reading;
    }
  }
  // As --html with --ans has been refused above, --html with --sauce ends here.
  if (line.Has("sauce") && !line.Has("ans")) {
    reading.slip = "--sauce goes with --ans only";
    return reading;
  }
  // The order of these tests does not matter, because the clashing pairs are already gone. With
  // none given, form and kind keep their defaults.
  if (line.Has("html")) options.form = OutputForm::Html;
  if (line.Has("ans")) options.form = OutputForm::Ans;
  if (line.Has("records")) options.kind = SourceKind::Records;
  if (line.Has("listing")) options.kind = SourceKind::Listing;
  if (line.Has("display")) options.kind = SourceKind::Display;
  options.utf8 = line.Has("utf8");
  options.output = line.Value("output");
  options.sauce = line.Has("sauce");
  // Must come after the kind is known: a display file has no fixed number of lines, so its range
  // stays open. A --range given below replaces this, and its numbers stop at RecordCount for a
  // display file too.
  options.range = {1, options.kind == SourceKind::Display ? EveryLine : RecordCount};
  if (const std::optional<std::string> value = line.Value("range")) {
    const std::optional<RecordRange> range = ReadRecordRange(*value);
    if (!range) {
      reading.slip = "--range " + QuotedValue(*value) +
                     ": give a record N or records A-B, from 1 to " + std::to_string(RecordCount) +
                     ", A not above B";
      return reading;
    }
    options.range = *range;
  }
  if (const std::optional<std::string> value = line.Value("color")) {
    const std::optional<ColourWhen> when = ReadColourWhen(*value);
    if (!when) {
      reading.slip = "--color " + QuotedValue(*value) + ": give auto, always or never";
      return reading;
    }
    options.colour = *when;
  }
  if (line.arguments.empty()) {
    reading.slip = "no FILE given (ruxview --help tells more)";
    return reading;
  }
  if (line.arguments.size() > 1) {
    reading.slip = "one FILE only, not " + QuotedValue(line.arguments[1]) + " too";
    return reading;
  }
  options.name = line.arguments.front();
  return reading;
}

// An explicit choice wins over everything, so "always" colours even a pipe and ignores NO_COLOR.
// For auto, an empty NO_COLOR counts as unset, and both the terminal test and its colour ability
// must hold.
bool ColoursWanted(ColourWhen when, bool outputIsTerminal, const char* noColour,
                   bool terminalTakesColours) {
  if (when == ColourWhen::Always) return true;
  if (when == ColourWhen::Never) return false;
  if (noColour != nullptr && noColour[0] != '\0') return false;
  return terminalTakesColours && outputIsTerminal;
}

bool TermTakesColours(const char* term) {
  // The null test must come first, as an unset TERM arrives as null and a string_view cannot be
  // made from it.
  return term != nullptr && term[0] != '\0' && std::string_view(term) != "dumb";
}

}  // namespace rux
