#include "changer/template_compile.h"

#include <cstdint>
#include <string>

#include "changer/changer_texts.h"
#include "changer/file_failure.h"
#include "changer/file_probe.h"
#include "changer/screen_layout.h"
#include "changer/token_substitution.h"
#include "common/line_rules.h"
#include "common/listing_reader.h"
#include "common/record_format.h"
#include "common/stop.h"
#include "common/text_file.h"

namespace rux {

namespace {

// The bar darkens one glyph at each tick record: every 28th record from
// record 20 up to 720, then 746 and 748, so that the last record fills it.
constexpr int FirstTick = 20;
constexpr int TickSpacing = 28;
constexpr int LastSpacedTick = 720;
constexpr int LateTicks[] = {746, 748};

constexpr bool IsTickRecord(int record) {
  if (record >= FirstTick && record <= LastSpacedTick)
    return (record - FirstTick) % TickSpacing == 0;
  for (int late : LateTicks) {
    if (record == late) return true;
  }
  return false;
}

constexpr int CountTicks() {
  int ticks = 0;
  for (int record = 1; record <= static_cast<int>(RecordCount); ++record)
    ticks += IsTickRecord(record);
  return ticks;
}
static_assert(CountTicks() == BarLength, "one tick per glyph of the bar");
static_assert(IsTickRecord(static_cast<int>(RecordCount)), "the last record completes the bar");

void DrawEmptyBar(Console& console) {
  console.SetForeground(LightGrey);
  console.MoveCursor(HeadingColumn, HeadingRow);
  console.WriteText(texts::CompilingHeading);
  console.MoveCursor(BarColumn, BarRow);
  console.WriteText(std::string(BarLength, static_cast<char>(LightShade)));
  console.MoveCursor(BarColumn, BarRow);
}

}  // namespace

bool CompileTemplate(Console& console, ChangerState& state) {
  int error = 0;
  const ProbeOutcome probe = ProbeOpen(texts::TemplateName, error);
  if (probe == ProbeOutcome::Missing) return false;
  if (probe == ProbeOutcome::Failed)
    StopNamingFile(error, FileOp::Open, texts::TemplateName, ProbeFailureReason(error));

  ClearWorkArea(console);
  DrawEmptyBar(console);
  console.Flush();  // the empty bar is the first step of the progress

  DestinationFile records;
  records.Create(texts::RecordFileName);
  SourceFile source;
  source.Open(texts::TemplateName);

  console.SetForeground(DarkGrey);
  ListingReader reader(source, false);  // a template saved as UTF-8 or with LF ends reads too
  for (std::size_t line = 0; line < HeaderLines; ++line) reader.ReadLine(TextCapacity);

  for (int record = 1; record <= static_cast<int>(RecordCount); ++record) {
    if (IsTickRecord(record)) {
      console.WriteChar(LightShade);
      console.Flush();  // each tick shows as it happens
    }
    state.templateLine = reader.ReadLine(TextCapacity);
    SubstituteTokens(state);
    WriteRecord(records, state.templateLine);  // fitted to TextWidth there
  }

  source.Close();
  records.Close();
  return true;
}

}  // namespace rux
