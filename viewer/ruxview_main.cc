// RUXVIEW: shows the prompts in their colours, as the board's callers see them.

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "common/command_line.h"
#include "common/diagnostic.h"
#include "common/listing_reader.h"
#include "common/stop.h"
#include "platform/locale_charset.h"
#include "platform/standard_streams.h"
#include "viewer/colour_codes.h"
#include "viewer/preview_output.h"
#include "viewer/prompt_texts.h"
#include "viewer/row_writers.h"
#include "viewer/ruxview_texts.h"
#include "viewer/sauce_record.h"
#include "viewer/terminal_codes.h"
#include "viewer/view_options.h"

namespace rux {
namespace {

// Whether the rows go to a terminal: standard output, not redirected and
// not replaced by a file.
bool OutputIsTerminal(const ViewOptions& options) {
  return !options.output && IsTerminal(StandardOutput);
}

// Columns of the terminal on standard output.
std::size_t TerminalColumns() {
  return static_cast<std::size_t>(TerminalWindowSize(StandardOutput).width);
}

std::unique_ptr<RowWriter> WriterFor(const ViewOptions& options, const PromptTexts& texts) {
  switch (options.form) {
    case OutputForm::Html:
      return std::make_unique<HtmlWriter>(options.name);
    case OutputForm::Ans:
      if (options.sauce) {
        const std::time_t modified = texts.ModificationTime().value_or(std::time(nullptr));
        return std::make_unique<SauceEnding>(std::make_unique<AnsWriter>(),
                                             SauceTitle(options.name), LocalDate(modified));
      }
      return std::make_unique<AnsWriter>();
    case OutputForm::Terminal:
      break;
  }
  const bool terminal = OutputIsTerminal(options);
  const std::size_t columns = terminal ? TerminalColumns() : 0;
  const bool unicode = LocaleIsUtf8();
  const bool colours =
      ColoursWanted(options.colour, terminal, std::getenv("NO_COLOR"), TerminalTakesColours());
  TerminalCodes codes;
  // Into a pipe or a file, line drawing is the ASCII stand-ins: the
  // alternate set's shifts would show as text in a pager or an editor.
  if (colours) codes = TerminalCodesFor(terminal && !unicode);
  const bool margin = columns >= MarginTerminalColumns;
  const std::size_t width = margin ? columns - MarginColumns : columns;
  return std::make_unique<TerminalWriter>(
      std::move(codes), unicode ? GlyphForm::Unicode : GlyphForm::StandIn, width, margin);
}

// Only standard output can have a terminal's colours to put back.
std::string ResetCodeFor(const ViewOptions& options, const RowWriter& writer) {
  if (options.form != OutputForm::Terminal || options.output) return {};
  return static_cast<const TerminalWriter&>(writer).ResetCode();
}

int Run(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  SetProgramName("ruxview");
  // Standard output holds the page alone, even when a file fails.
  SendReportsToStandardError();
  const ProgramHelp help{"ruxview", ruxview::UsageLine, ruxview::HelpSummary, ViewOptionHelp()};
  const CommandLine line = ReadCommandLine(argc, argv, ViewOptionSpecs(), help);
  const ViewOptionsReading reading = ReadViewOptions(line);
  if (!reading.slip.empty()) StopWithLine(reading.slip, ExitCode::Slip);
  const ViewOptions& options = reading.options;
  PromptTexts texts;
  texts.Open(options.name, options.kind, options.utf8);
  std::unique_ptr<RowWriter> writer = WriterFor(options, texts);
  PrepareOutputSignals(ResetCodeFor(options, *writer), options.output.has_value());

  PreviewOutput output(options.output);
  writer->Begin(output.Buffer());
  // A record file and a listing have all their records; a display file
  // shows the lines it has.
  const bool toTheEnd = options.kind == SourceKind::Display;
  for (std::size_t number = 1; number <= options.range.last; ++number) {
    if (toTheEnd && texts.AtEnd()) break;
    const std::string text = texts.Next();
    if (number < options.range.first) continue;
    writer->Row(output.Buffer(), number, ApplyColourCodes(text));
    output.RowDone();
  }
  writer->End(output.Buffer());
  texts.Close();
  output.Finish();
  if (const std::optional<std::size_t> line = texts.FirstUtf8Line()) {
    Diagnose(Utf8HintLine(*line, toTheEnd ? "display file" : "listing", "view it"));
  }
  return EXIT_SUCCESS;
}

}  // namespace
}  // namespace rux

int main(int argc, char** argv) {
  rux::UseBinaryStreams();
  return rux::Run(argc, argv);
}
