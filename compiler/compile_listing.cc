#include "compiler/compile_listing.h"

#include <optional>
#include <string>
#include <vector>

#include "common/colour_code.h"
#include "common/converter_output.h"
#include "common/line_rules.h"
#include "common/listing_kind.h"
#include "common/listing_reader.h"
#include "common/record_format.h"
#include "common/text_file.h"
#include "compiler/ruxc_texts.h"

namespace rux {

std::size_t CountLinesLeft(ByteSource& source, bool anyLineEnds) {
  std::size_t lines = 0;
  bool inLine = false;   // bytes of a line not yet ended
  bool afterCr = false;  // an LF here completes the CR LF just counted
  for (std::string_view window = source.Window(); !window.empty(); window = source.Window()) {
    std::size_t used = 0;
    for (char c : window) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte == CtrlZ) {
        source.Consume(used);
        return lines + (inLine ? 1 : 0);
      }
      ++used;
      if (byte == CR) {
        ++lines;
        inLine = false;
        afterCr = true;
      } else if (byte == LF && afterCr) {
        afterCr = false;
      } else if (byte == LF && anyLineEnds) {
        ++lines;
        inLine = false;
      } else {
        inLine = true;
        afterCr = false;
      }
    }
    source.Consume(used);
  }
  return lines + (inLine ? 1 : 0);
}

std::string LinesLeftWarningLine(std::optional<std::size_t> lines) {
  const std::string after =
      " after line " + std::to_string(HeaderLines + RecordCount) + " not read";
  if (!lines) return "Warning: the rest" + after + " (not a regular file)";
  return "Warning: " + std::to_string(*lines) + (*lines == 1 ? " line" : " lines") + after;
}

std::string CutLineWarning(const CutLine& cut) {
  return "Warning: line " + std::to_string(cut.line) + " is longer than " +
         std::to_string(TextWidth) + " characters: " + std::to_string(cut.count) +
         (cut.count == 1 ? " character" : " characters") + " cut" +
         (cut.colourCode ? ", an @X code was cut" : "");
}

std::string BlankRecordsWarningLine(std::size_t first) {
  return "Warning: the listing ends early: records " + std::to_string(first) + " to " +
         std::to_string(RecordCount) + " are blank";
}

namespace {

// A pipe or a device may never end, so its lines are not counted: 0 when
// its end or a Ctrl-Z comes next, else nothing.
std::optional<std::size_t> LinesLeftOfStream(SourceFile& source) {
  const int next = source.Peek();
  if (next < 0 || next == CtrlZ) return 0;
  return std::nullopt;
}

}  // namespace

void CompileListing(const FoundSource& source, bool forceUtf8) {
  const MappedName destination = RefuseSourceAsDestination(source, ruxc::DestinationName);
  // The source opens first, so one that cannot be read leaves "PCBTEXT" alone.
  SourceFile listing;
  listing.OpenHost(source.hostPath, source.argument);
  if (LooksLikeRecordFile(listing.Lookahead(ListingProbeSize), listing.RegularFileSize())) {
    RefuseWrongKind(source, ruxc::WrongKind);
  }
  DestinationFile records;
  records.Create(destination);

  // Room for a problem in every record line, taken before the first is read,
  // so that the record loop never grows it.
  std::vector<LineProblem> problems;
  problems.reserve(RecordCount);
  std::vector<CutLine> cuts;
  cuts.reserve(RecordCount);
  ListingReader reader(listing, forceUtf8);
  const bool empty = reader.AtEnd();
  for (std::size_t line = 0; line < HeaderLines; ++line) reader.ReadLine(TextWidth);
  WriteProgress(PassOneMessage);
  std::optional<std::size_t> firstBlank;  // the first record after the text's end
  for (std::size_t record = 0; record < RecordCount; ++record) {
    if (!firstBlank && reader.AtEnd()) firstBlank = record + 1;
    const FixedText<TextCapacity> text = reader.ReadLine(TextWidth);
    WriteRecord(records, text);
    // The header is skipped unread, so only record lines can lose anything.
    if (reader.LastLineProblem()) problems.push_back(*reader.LastLineProblem());
    if (const LineCut& cut = reader.LastLineCut(); cut.count > 0) {
      FixedText<TextWidth + LineCut::HeadSize> across(text);
      across.Append(cut.head);
      cuts.push_back({HeaderLines + record + 1, cut.count, ColourCodeAcross(across, text.size())});
    }
  }
  const bool lfLineEnds = reader.LfLineEnds();
  // The reader leaves the source right after the last record line.
  const std::optional<std::size_t> linesLeft =
      listing.IsStream()
          ? LinesLeftOfStream(listing)
          : CountLinesLeft(listing, lfLineEnds || reader.Encoding() == ListingEncoding::Utf8);
  WriteProgressLine("");
  WriteProgressLine("");
  WriteProgressLine(PassTwoLine);
  if (lfLineEnds) WriteOutLine(ruxc::LfLineEndsNote);
  if (const std::optional<std::size_t> line = reader.FirstUtf8Line())
    WriteOutLine(ruxc::Utf8HintLine(*line));
  for (const LineProblem& problem : problems) WriteOutLine(LineProblemWarning(problem));
  for (const CutLine& cut : cuts) WriteOutLine(CutLineWarning(cut));
  if (empty) {
    WriteOutLine(ruxc::EmptyListingWarning());
  } else if (firstBlank) {
    WriteOutLine(BlankRecordsWarningLine(*firstBlank));
  }
  if (linesLeft != 0) WriteOutLine(LinesLeftWarningLine(linesLeft));

  listing.Close();
  // A console that is gone fails here, before the old record file is replaced.
  FlushOut();
  records.Close();
}

}  // namespace rux
