#include "decompiler/decompile_records.h"

#include <vector>

#include "common/converter_output.h"
#include "common/line_rules.h"
#include "common/record_format.h"
#include "common/text_file.h"
#include "decompiler/ruxd_texts.h"

namespace rux {

namespace {

struct Cut {
  std::size_t record;
  std::size_t column;
  unsigned char byte;
};

void WriteListingHeader(DestinationFile& listing) {
  const std::string rule(TextWidth, ruxd::HeaderRuleCharacter);
  WriteListingLine(listing, rule);
  for (std::string_view line : ruxd::BannerLines) WriteListingLine(listing, line);
  WriteListingLine(listing, "");
  WriteListingLine(listing, CreditsLine);
  WriteListingLine(listing, "");
  WriteListingLine(listing, rule);
}

}  // namespace

RecordText ReadRecordFrame(ByteSource& source) {
  ReadRawByte(source);  // the attribute goes nowhere
  RecordText record{ReadTextField(source, TextWidth).view(), std::nullopt};
  for (std::size_t left = TextWidth - record.text.size(); left > 0; --left) {
    int byte = source.Peek();
    if (byte < 0) break;
    if (!record.cutBy) record.cutBy = static_cast<unsigned char>(byte);
    source.Skip();
  }
  return record;
}

std::string CutWarningLine(std::size_t record, std::size_t column, unsigned char byte) {
  const char* name = byte == CR ? "a CR" : "a Ctrl-Z";
  return "Warning: record " + std::to_string(record) + " cut at column " + std::to_string(column) +
         " by " + name + " (byte " + std::to_string(byte) + ")";
}

void DecompileRecords(const FoundSource& source) {
  RefuseSourceAsDestination(source, ruxd::DestinationName);
  // The source opens first, so one that cannot be read leaves the listing alone.
  SourceFile records;
  records.OpenHost(source.hostPath);
  DestinationFile listing;
  listing.Create(ruxd::DestinationName);

  WriteListingHeader(listing);
  WriteOut(PassOneMessage);
  std::vector<Cut> cuts;
  for (std::size_t record = 1; record <= RecordCount; ++record) {
    RecordText text = ReadRecordFrame(records);
    WriteListingLine(listing, text.text);
    if (text.cutBy) cuts.push_back({record, text.text.size() + 1, *text.cutBy});
  }
  WriteOutLine("");
  WriteOutLine("");
  WriteOutLine(PassTwoLine);
  for (const Cut& cut : cuts) WriteOutLine(CutWarningLine(cut.record, cut.column, cut.byte));

  records.Close();
  listing.Close();
}

}  // namespace rux
