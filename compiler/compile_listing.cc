#include "compiler/compile_listing.h"

#include <string>

#include "common/converter_output.h"
#include "common/line_rules.h"
#include "common/record_format.h"
#include "common/text_file.h"
#include "compiler/ruxc_texts.h"

namespace rux {

void CompileListing(const FoundSource& source) {
  const MappedName destination = RefuseSourceAsDestination(source, ruxc::DestinationName);
  // The source opens first, so one that cannot be read leaves "PCBTEXT" alone.
  SourceFile listing;
  listing.OpenHost(source.hostPath, source.argument);
  DestinationFile records;
  records.Create(destination);

  for (std::size_t line = 0; line < HeaderLines; ++line) ReadLineCapped(listing, TextWidth);
  WriteOut(PassOneMessage);
  for (std::size_t record = 0; record < RecordCount; ++record) {
    WriteRecord(records, ReadLineCapped(listing, TextWidth));
  }
  WriteOutLine("");
  WriteOutLine("");
  WriteOutLine(PassTwoLine);

  listing.Close();
  records.Close();
}

}  // namespace rux
