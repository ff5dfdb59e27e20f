// ruxd --utf8 then ruxc, in-process, on an arbitrary record file: the
// listing begins with the byte order mark and has its 759 lines, each
// record line holds one character per text byte of its frame and no line
// end or Ctrl-Z of its own, and the compiled record file gives back every
// text byte (attributes become "0"). Nothing is written after "Pass 2 ..."
// but the count of bytes after the last record: no record is cut, no
// character is lost.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "common/converter_front_end.h"
#include "common/converter_output.h"
#include "common/listing_kind.h"
#include "common/listing_reader.h"
#include "common/record_format.h"
#include "common/utf8.h"
#include "compiler/compile_listing.h"
#include "decompiler/decompile_records.h"
#include "fuzz/converter_run.h"

namespace {

using namespace rux::fuzz;

// How many characters a line holds, or npos when it is not well-formed UTF-8.
std::size_t Characters(const std::string& line) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < line.size(); ++count) {
    const rux::Utf8Character decoded = rux::DecodeUtf8(std::string_view(line).substr(at));
    if (!decoded.wellFormed) return std::string::npos;
    at += decoded.length;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartInScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  if (!WriteRecordSource(source)) return 0;

  // Each record's text is its whole frame after the attribute, as far as
  // the source goes.
  std::string texts[rux::RecordCount];
  for (std::size_t k = 0; k < rux::RecordCount; ++k) texts[k] = RecordFrame(source, k);

  // Nothing is cut; only bytes after the last record are told, and an old
  // listing that differs is kept.
  ResetOutput();
  const OldListing old = TakeOldListing();
  rux::DecompileRecords(Found(SourceName), rux::ListingEncoding::Utf8);
  Check(TakeOutput() == ProgressLines() + BytesLeftWarning(source) + KeptWarning(old));

  const std::string listing = Slurp(ListingName);
  Check(listing.compare(0, rux::Utf8ByteOrderMark.size(), rux::Utf8ByteOrderMark) == 0);
  std::size_t lines = 0;
  for (std::size_t at = rux::Utf8ByteOrderMark.size(); at < listing.size(); ++lines) {
    const std::size_t end = listing.find(CrLf, at);
    Check(end != std::string::npos);
    const std::string line = listing.substr(at, end - at);
    Check(line.find_first_of(std::string("\r\n\x1a", 3)) == std::string::npos);
    if (lines >= rux::HeaderLines)
      Check(Characters(line) == texts[lines - rux::HeaderLines].size());
    at = end + CrLf.size();
  }
  Check(lines == ListingLines);

  ResetOutput();
  rux::CompileListing(Found(ListingName));  // by the byte order mark alone
  Check(TakeOutput() == ProgressLines());

  const std::string records = Slurp(RecordFileName);
  Check(records.size() == rux::RecordFileSize);
  for (std::size_t k = 0; k < rux::RecordCount; ++k) {
    std::string expected = texts[k];
    expected.resize(rux::TextWidth, ' ');
    Check(records.compare(k * rux::RecordSize, rux::RecordSize,
                          static_cast<char>(rux::AttributeByte) + expected) == 0);
  }
  return 0;
}
