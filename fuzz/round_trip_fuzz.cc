// ruxd then ruxc, in-process, on an arbitrary record file: the listing
// always has its 759 lines, the record file always its 59,840 bytes, and
// each record comes back as its own frame's text up to the first CR or
// Ctrl-Z (all of it when there is none), fitted to 79 characters, after
// the attribute "0". Standard output is checked too: the progress lines,
// one warning per cut record and per record holding an LF, and the one of
// the backup when the previous input's listing differs.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "common/converter_front_end.h"
#include "common/converter_output.h"
#include "common/line_rules.h"
#include "common/listing_kind.h"
#include "common/record_format.h"
#include "common/utf8.h"
#include "compiler/compile_listing.h"
#include "compiler/ruxc_texts.h"
#include "decompiler/decompile_records.h"
#include "fuzz/converter_run.h"

namespace {

using namespace rux::fuzz;

// Whether ruxc takes a listing line as a sign of UTF-8: well-formed with a
// multi-byte character, where only a character cut off at the cap of
// TextWidth may stand unfinished at the end.
bool ReadsAsUtf8(const std::string& line) {
  bool multiByte = false;
  for (std::size_t at = 0; at < line.size();) {
    const auto lead = static_cast<unsigned char>(line[at]);
    if (lead < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = rux::Utf8SequenceLength(lead);
    std::size_t fits = 1;
    while (length > 0 && fits < length && at + fits < line.size() &&
           rux::Utf8ContinuationFits(lead, fits, static_cast<unsigned char>(line[at + fits])))
      ++fits;
    if (length == 0 || fits < length) {
      return length > 0 && at + fits == line.size() && line.size() == rux::TextWidth && multiByte;
    }
    multiByte = true;
    at += length;
  }
  return multiByte;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartInScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  if (!WriteRecordSource(source)) return 0;

  // What each record must become: its frame's text up to the first CR or
  // Ctrl-Z, and a warning for the records that such a byte cut short.
  std::string expectedLines[rux::RecordCount];
  // Then one for each record whose line holds an LF.
  std::string warnings;
  std::string lineFeeds;
  for (std::size_t k = 0; k < rux::RecordCount; ++k) {
    const std::string frame = RecordFrame(source, k);
    const std::size_t cut = frame.find_first_of("\r\x1a");
    expectedLines[k] = frame.substr(0, cut);
    if (cut != std::string::npos) {
      warnings +=
          rux::CutWarningLine(k + 1, cut + 1, static_cast<unsigned char>(frame[cut])) + CrLf;
    }
    if (const std::size_t lf = expectedLines[k].find('\n'); lf != std::string::npos)
      lineFeeds += rux::LfWarningLine(k + 1, lf + 1) + CrLf;
  }

  warnings += lineFeeds + BytesLeftWarning(source);

  // The listing of the previous input stands: one that differs is kept.
  const OldListing old = TakeOldListing();
  ResetOutput();
  rux::DecompileRecords(Found(SourceName));
  Check(TakeOutput() == ProgressLines() + warnings + KeptWarning(old));

  const std::string listing = Slurp(ListingName);
  std::size_t lines = 0;
  std::size_t at = 0;
  while (at < listing.size()) {
    const std::size_t end = listing.find(CrLf, at);
    Check(end != std::string::npos);  // every line ends in CR LF
    const std::string line = listing.substr(at, end - at);
    Check(line.find_first_of("\r\x1a") == std::string::npos);
    if (lines >= rux::HeaderLines) Check(line == expectedLines[lines - rux::HeaderLines]);
    ++lines;
    at = end + CrLf.size();
  }
  Check(lines == ListingLines);

  std::string hint;
  for (std::size_t k = 0; k < rux::RecordCount && hint.empty(); ++k) {
    if (ReadsAsUtf8(expectedLines[k]))
      hint = rux::ruxc::Utf8HintLine(rux::HeaderLines + k + 1) + CrLf;
  }
  ResetOutput();
  rux::CompileListing(Found(ListingName));
  Check(TakeOutput() == ProgressLines() + hint);

  const std::string records = Slurp(RecordFileName);
  Check(records.size() == rux::RecordFileSize);
  for (std::size_t k = 0; k < rux::RecordCount; ++k) {
    const std::string record = records.substr(k * rux::RecordSize, rux::RecordSize);
    Check(record ==
          static_cast<char>(rux::AttributeByte) + rux::FitToWidth(expectedLines[k]).str());
    // A whole frame without CR or Ctrl-Z comes back byte for byte but for
    // its attribute.
    const std::size_t start = k * rux::RecordSize;
    if (start + rux::RecordSize <= source.size() && expectedLines[k].size() == rux::TextWidth) {
      Check(record.compare(1, rux::TextWidth, source, start + 1, rux::TextWidth) == 0);
    }
  }
  return 0;
}
