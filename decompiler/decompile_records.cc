#include "decompiler/decompile_records.h"

#include <cstdint>
#include <vector>

#include "common/converter_output.h"
#include "common/cp437.h"
#include "common/line_rules.h"
#include "common/listing_kind.h"
#include "common/record_format.h"
#include "common/text_file.h"
#include "common/utf8.h"
#include "decompiler/listing_backup.h"
#include "decompiler/ruxd_texts.h"

namespace rux {

namespace {

struct Cut {
  std::size_t record;
  std::size_t column;
  unsigned char byte;
};

struct LineFeed {
  std::size_t record;
  std::size_t column;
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

std::string LfWarningLine(std::size_t record, std::size_t column) {
  return "Warning: record " + std::to_string(record) + " holds an LF at column " +
         std::to_string(column) + "; an editor may split its line (--utf8 keeps it as a glyph)";
}

std::string BytesLeftWarningLine(std::optional<std::uint64_t> bytes) {
  const std::string after = " after record " + std::to_string(RecordCount) + " not read";
  if (!bytes) return "Warning: the rest" + after + " (not a regular file)";
  return "Warning: " + std::to_string(*bytes) + (*bytes == 1 ? " byte" : " bytes") + after;
}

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

FixedText<TextWidth> ReadWholeFrame(ByteSource& source) {
  ReadRawByte(source);  // the attribute goes nowhere
  FixedText<TextWidth> text;
  while (text.size() < TextWidth) {
    const std::string_view window = source.Window().substr(0, TextWidth - text.size());
    if (window.empty()) break;
    text.Append(window);
    source.Consume(window.size());
  }
  return text;
}

std::string CutWarningLine(std::size_t record, std::size_t column, unsigned char byte) {
  const char* name = byte == CR ? "a CR" : "a Ctrl-Z";
  return "Warning: record " + std::to_string(record) + " cut at column " + std::to_string(column) +
         " by " + name + " (byte " + std::to_string(byte) + ")";
}

void DecompileRecords(const FoundSource& source, ListingEncoding encoding) {
  const MappedName destination = RefuseSourceAsDestination(source, ruxd::DestinationName);
  // The source opens first, so one that cannot be read leaves the listing alone.
  SourceFile records;
  records.OpenHost(source.hostPath, source.argument);
  if (LooksLikeListing(records.Lookahead(ListingProbeSize)))
    RefuseWrongKind(source, ruxd::WrongKind);
  DestinationFile listing;
  listing.Create(destination);

  if (encoding == ListingEncoding::Utf8) listing.Put(Utf8ByteOrderMark);
  WriteListingHeader(listing);  // plain ASCII: the same bytes in UTF-8
  WriteProgress(PassOneMessage);
  // Room for a cut in every record, taken before the first is read, so that
  // the record loop never grows it.
  std::vector<Cut> cuts;
  cuts.reserve(RecordCount);
  std::vector<LineFeed> lineFeeds;
  lineFeeds.reserve(RecordCount);
  if (encoding == ListingEncoding::Utf8) {
    for (std::size_t record = 1; record <= RecordCount; ++record)
      WriteListingLine(listing, Cp437ToUtf8(ReadWholeFrame(records)));
  } else {
    for (std::size_t record = 1; record <= RecordCount; ++record) {
      const RecordText text = ReadRecordFrame(records);
      WriteListingLine(listing, text.text);
      if (text.cutBy) cuts.push_back({record, text.text.size() + 1, *text.cutBy});
      // An editor would end the line there, and every later record would move.
      const std::size_t lf = text.text.view().find(static_cast<char>(LF));
      if (lf != std::string_view::npos) lineFeeds.push_back({record, lf + 1});
    }
  }
  const std::optional<std::uint64_t> bytesLeft = records.SkipRest();
  // The old listing is safe on disk before a word of the end is written.
  const std::optional<KeptListing> kept = KeepOldListing(listing, ruxd::BackupName);
  WriteProgressLine("");
  WriteProgressLine("");
  WriteProgressLine(PassTwoLine);
  for (const Cut& cut : cuts) WriteOutLine(CutWarningLine(cut.record, cut.column, cut.byte));
  for (const LineFeed& lf : lineFeeds) WriteOutLine(LfWarningLine(lf.record, lf.column));
  if (bytesLeft != 0) WriteOutLine(BytesLeftWarningLine(bytesLeft));
  if (kept) WriteOutLine(KeptListingWarningLine(*kept));

  records.Close();
  // A console that is gone fails here, before the old listing is replaced.
  FlushOut();
  listing.Close();
}

}  // namespace rux
