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

// The progress ticks, one glyph of the bar each, at the tick records: every
// 28th record from record 20 up to 720, then 746 and 748, so that the last
// record fills the bar.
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

void SkipHeader(ListingReader& reader) {
  for (std::size_t line = 0; line < HeaderLines; ++line) reader.ReadLine(TextCapacity);
}

}  // namespace

std::uint64_t CountExternalFiles(std::string_view externalPath) {
  SourceFile source;
  int error = 0;
  if (source.TryOpen(texts::TemplateName, error) != ProbeOutcome::Opened) return 0;
  ChangerState trial;
  // The count depends on the colour codes' length only, which is the same
  // for every colour: the picks made later change nothing in it.
  trial.colourCode.fill(std::string(texts::ColourCodePrefix) + texts::HexDigits.front());
  trial.externalPath = externalPath;
  ListingReader reader(source, false);
  SkipHeader(reader);
  for (std::size_t record = 1; record <= RecordCount; ++record) {
    trial.templateLine = reader.ReadLine(TextCapacity);
    SubstituteTokens(trial);
  }
  source.Close();
  return trial.externalCount;
}

bool CompileTemplate(ChangerState& state, RunObserver& observer) {
  int error = 0;
  const ProbeOutcome probe = ProbeOpen(texts::TemplateName, error);
  if (probe == ProbeOutcome::Missing) return false;
  if (probe == ProbeOutcome::Failed)
    StopNamingFile(error, FileOp::Open, texts::TemplateName, ProbeFailureReason(error));

  int ticks = 0;
  observer.Ticked(ticks);

  DestinationFile records;
  records.Create(texts::RecordFileName);
  SourceFile source;
  source.Open(texts::TemplateName);

  ListingReader reader(source, false);  // a template saved as UTF-8 or with LF ends reads too
  SkipHeader(reader);

  for (int record = 1; record <= static_cast<int>(RecordCount); ++record) {
    if (IsTickRecord(record)) observer.Ticked(++ticks);
    state.templateLine = reader.ReadLine(TextCapacity);
    SubstituteTokens(state);
    WriteRecord(records, state.templateLine);  // fitted to TextWidth there
  }

  source.Close();
  // It goes into place after the external files it points at.
  records.CloseInto(state.scheme, StageOrder::Last);
  return true;
}

}  // namespace rux
