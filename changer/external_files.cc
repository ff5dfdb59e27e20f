#include "changer/external_files.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "changer/changer_texts.h"
#include "changer/file_failure.h"
#include "changer/file_probe.h"
#include "changer/screen_layout.h"
#include "changer/token_substitution.h"
#include "common/diagnostic.h"
#include "common/line_rules.h"
#include "common/listing_reader.h"
#include "common/record_format.h"
#include "common/stop.h"
#include "common/text_file.h"
#include "platform/dos_name.h"
#include "platform/host_file.h"

namespace rux {

namespace {

// The heading's two "000" fields end at these columns; numbers are written
// so that their last digit lands there and the zeros in front stay.
constexpr int IndexLastColumn = 43;
constexpr int TotalLastColumn = 47;

// The directory the external templates live in, "ext" below the current one.
constexpr std::string_view TemplateDirectory =
    texts::ExternalTemplatePrefix.substr(0, texts::ExternalTemplatePrefix.rfind('\\'));

void WriteNumberEndingAt(Console& console, std::uint64_t number, int lastColumn) {
  std::string digits = std::to_string(number);
  console.MoveCursor(static_cast<std::uint8_t>(lastColumn + 1 - static_cast<int>(digits.size())),
                     CounterRow);
  console.WriteText(digits);
}

// Writing into the templates' own directory would replace every template
// with its own substituted first line.
bool IsTemplateDirectory(std::string_view externalPath) {
  std::optional<std::string> external = ResolveDosName(externalPath);
  std::optional<std::string> templates = ResolveDosName(TemplateDirectory);
  return external && templates && SameHostFile(*external, *templates);
}

void WriteExternalFile(ChangerState& state, const std::string& templateName,
                       const std::string& displayName) {
  SourceFile source;
  source.Open(templateName);
  DestinationFile display;
  display.Create(displayName);
  state.templateLine = ListingReader(source, false).ReadLine(TextCapacity);
  SubstituteTokens(state);
  display.Put(state.templateLine);
  source.Close();
  display.Close();
}

}  // namespace

void WriteExternalFiles(Console& console, ChangerState& state) {
  ClearWorkArea(console);
  console.SetForeground(LightGrey);
  console.MoveCursor(CounterColumn, CounterRow);
  console.WriteText(texts::CounterHeading);
  console.WriteLineEnd();

  // Replacements made inside the external templates add no files.
  const std::uint64_t total = state.externalCount;
  WriteNumberEndingAt(console, total, TotalLastColumn);
  if (total == 0) return;
  if (IsTemplateDirectory(state.externalPath))
    StopWithLine(texts::TemplateDirectoryRefusal, ExitCode::Refused);

  for (std::uint64_t index = 1; index <= total; ++index) {
    WriteNumberEndingAt(console, index, IndexLastColumn);
    console.Flush();  // the counter shows each file as it is made
    const std::string number = std::to_string(index);
    const std::string templateName = std::string(texts::ExternalTemplatePrefix) + number;
    int error = 0;
    const ProbeOutcome probe = ProbeOpen(templateName, error);
    if (probe == ProbeOutcome::Missing) continue;
    // A template that is there but cannot be read is a failure, never a skip.
    if (probe == ProbeOutcome::Failed)
      StopNamingFile(error, FileOp::Open, templateName, ProbeFailureReason(error));
    const std::string displayName =
        state.externalPath + std::string(texts::ExternalFilePrefix) + number;
    // A display file whose name does not fit is never written under a cut name.
    if (displayName.size() > DosNameLimit)
      StopNamingFile(Number(RunError::PathNotFound), FileOp::Create, displayName,
                     texts::NameTooLong);
    WriteExternalFile(state, templateName, displayName);
    ++state.externalWritten;
  }
}

}  // namespace rux
