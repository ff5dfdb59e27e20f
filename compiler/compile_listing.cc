#include "compiler/compile_listing.h"

#include <string>
#include <vector>

#include "common/converter_output.h"
#include "common/line_rules.h"
#include "common/listing_reader.h"
#include "common/record_format.h"
#include "common/text_file.h"
#include "compiler/ruxc_texts.h"

namespace rux {

void CompileListing(const FoundSource& source, bool forceUtf8) {
  RefuseSourceAsDestination(source, ruxc::DestinationName);
  // The source opens first, so one that cannot be read leaves "PCBTEXT" alone.
  SourceFile listing;
  listing.OpenHost(source.hostPath);
  DestinationFile records;
  records.Create(ruxc::DestinationName);

  std::vector<LineProblem> problems;
  {
    ListingReader reader(listing, forceUtf8);
    for (std::size_t line = 0; line < HeaderLines; ++line) reader.ReadLine(TextWidth);
    WriteOut(PassOneMessage);
    for (std::size_t record = 0; record < RecordCount; ++record) {
      WriteRecord(records, reader.ReadLine(TextWidth));
      // The header is skipped unread, so only record lines can lose anything.
      if (reader.LastLineProblem()) problems.push_back(*reader.LastLineProblem());
    }
    WriteOutLine("");
    WriteOutLine("");
    WriteOutLine(PassTwoLine);
    if (reader.LfLineEnds()) WriteOutLine(ruxc::LfLineEndsNote);
    if (reader.FirstUtf8Line()) WriteOutLine(ruxc::Utf8HintLine(*reader.FirstUtf8Line()));
    for (const LineProblem& problem : problems) WriteOutLine(LineProblemWarning(problem));
  }

  listing.Close();
  records.Close();
}

}  // namespace rux
