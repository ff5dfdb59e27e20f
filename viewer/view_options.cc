#include "viewer/view_options.h"

#include <array>

#include "common/record_format.h"

namespace rux {

namespace {

constexpr std::size_t MaxNumberDigits = 3;  // RecordCount has three

constexpr std::array<OptionSpec, 6> Specs = {{
    {"range", true},
    {"records", false},
    {"listing", false},
    {"html", false},
    {"ans", false},
    {"color", true},
}};

constexpr std::array<OptionHelp, 6> Help = {{
    {"--range A-B", "show records A to B only (or one record: --range N), 1 to 748"},
    {"--records", "read FILE as a record file, whatever its first bytes say"},
    {"--listing", "read FILE as a listing, whatever its first bytes say"},
    {"--html", "write one HTML page instead of terminal output"},
    {"--ans", "write a classic ANSI file (code page 437, CR LF) instead"},
    {"--color=WHEN", "colours on a terminal: auto (the default), always or never"},
}};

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

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted.append(text);
  quoted += '"';
  return quoted;
}

}  // namespace

std::optional<RecordRange> ReadRecordRange(std::string_view text) {
  const std::size_t dash = text.find('-');
  const std::optional<std::size_t> first = ReadRecordNumber(text.substr(0, dash));
  const std::optional<std::size_t> last =
      dash == std::string_view::npos ? first : ReadRecordNumber(text.substr(dash + 1));
  if (!first || !last || *first > *last) return std::nullopt;
  return RecordRange{*first, *last};
}

std::optional<ColourWhen> ReadColourWhen(std::string_view text) {
  if (text == "auto" || text == "tty" || text == "if-tty") return ColourWhen::Auto;
  if (text == "always" || text == "yes" || text == "force") return ColourWhen::Always;
  if (text == "never" || text == "no" || text == "none") return ColourWhen::Never;
  return std::nullopt;
}

std::span<const OptionSpec> ViewOptionSpecs() { return Specs; }
std::span<const OptionHelp> ViewOptionHelp() { return Help; }

ViewOptionsReading ReadViewOptions(const CommandLine& line) {
  ViewOptionsReading reading;
  ViewOptions& options = reading.options;
  options.range = {1, RecordCount};
  if (line.Has("html") && line.Has("ans")) {
    reading.slip = "--html and --ans exclude each other";
    return reading;
  }
  if (line.Has("records") && line.Has("listing")) {
    reading.slip = "--records and --listing exclude each other";
    return reading;
  }
  if (line.Has("html")) options.form = OutputForm::Html;
  if (line.Has("ans")) options.form = OutputForm::Ans;
  if (line.Has("records")) options.kind = SourceKind::Records;
  if (line.Has("listing")) options.kind = SourceKind::Listing;
  if (const std::optional<std::string> value = line.Value("range")) {
    const std::optional<RecordRange> range = ReadRecordRange(*value);
    if (!range) {
      reading.slip = "--range " + Quoted(*value) + ": give a record N or records A-B, from 1 to " +
                     std::to_string(RecordCount) + ", A not above B";
      return reading;
    }
    options.range = *range;
  }
  if (const std::optional<std::string> value = line.Value("color")) {
    const std::optional<ColourWhen> when = ReadColourWhen(*value);
    if (!when) {
      reading.slip = "--color " + Quoted(*value) + ": give auto, always or never";
      return reading;
    }
    options.colour = *when;
  }
  if (line.arguments.empty()) {
    reading.slip = "no FILE given (ruxview --help tells more)";
    return reading;
  }
  if (line.arguments.size() > 1) {
    reading.slip = "one FILE only, not " + Quoted(line.arguments[1]) + " too";
    return reading;
  }
  options.name = line.arguments.front();
  return reading;
}

bool ColoursWanted(ColourWhen when, bool outputIsTerminal, const char* noColour, const char* term) {
  if (when == ColourWhen::Always) return true;
  if (when == ColourWhen::Never) return false;
  if (noColour != nullptr && noColour[0] != '\0') return false;
  if (term == nullptr || term[0] == '\0' || std::string_view(term) == "dumb") return false;
  return outputIsTerminal;
}

}  // namespace rux
