/*
 * Checks both tests of a file's kind against one table of first bytes and sizes. Each row states
 * the two answers expected, as a file may be a listing, a record file or neither. The loop turns a
 * row into what a caller would pass: the probe bytes, and the size or none.
 */
#include "common/listing_kind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rux {
namespace {

struct KindCase {
  const char* name;
  std::string start;
  bool listing;
  bool recordFile;
  // The whole file's size when it is more than `start`; `pipe` for a source
  // whose size is not known.
  std::optional<std::uint64_t> size = std::nullopt;
  // A separate flag is needed because an empty `size` already means that `start` is the whole
  // file.
  bool pipe = false;
};

TEST(ListingKindTest, TellsListingsFromRecordFilesByTheirFirstBytes) {
  const std::string rule(TextWidth, '=');
  const std::string bom = "\xef\xbb\xbf";
  const std::string record(RecordSize, 'A');
  // In "rule one long, whole records" the 80th byte is "=" and not a line end, so it is no
  // listing; the first 80 bytes hold no CR or LF and 160 is two records, so it is a record file.
  // Without the given size the same start is 80 + 2 + 10 = 92 bytes, no whole number of records,
  // and is neither.
  const std::vector<KindCase> cases = {
      {"rule and CR LF", rule + "\r\n", true, false},
      {"rule and LF", rule + "\n", true, false},
      {"rule and a bare CR", rule + "\r", true, false},
      {"byte order mark first", bom + rule + "\r\n", true, false},
      // The mark puts the CR past the first record.
      {"byte order mark and a bare CR", bom + rule + "\rheader", true, false, 80 * 100},
      {"rule cut short by the file's end", rule, false, false},
      {"rule one short", rule.substr(1) + "\r\n", false, false},
      {"a blank in the rule", rule.substr(0, 40) + " " + rule.substr(41) + "\r\n", false, false},
      // A first line longer than a record may still be a listing: only a
      // size of whole records makes it a record file.
      {"rule one long", rule + "=\r\n" + std::string(10, 'x'), false, false},
      {"rule one long, whole records", rule + "=\r\n" + std::string(10, 'x'), false, true, 160},
      {"a long first line", std::string(100, 'x'), false, false, 60001},
      {"a long first line, whole records", std::string(100, 'x'), false, true, 60000},
      {"a half byte order mark", "\xef\xbb" + rule + "\r\n", false, false},
      {"a half byte order mark, whole records", "\xef\xbb" + rule + "\r\n", false, true, 160},
      {"two byte order marks", bom + bom + rule + "\r\n", false, false, 160},
      {"a byte order mark before a record", bom + record, false, false, 160},
      {"empty", "", false, false},
      {"79 bytes of record", std::string(79, 'A'), false, false},
      {"one whole record", record, false, true},
      {"one record and a byte", record + "A", false, false},
      {"a whole record file", record + "AAAA", false, true, RecordFileSize},
      {"an LF as the 80th byte", std::string(79, 'A') + "\n", false, false, 160},
      {"a CR as the first byte", "\r" + std::string(83, 'A'), false, false, 160},
      {"a CR after the first record", record + "\r\n", false, true, 160},
      {"a CR after the first record, no whole records", record + "\r\n", false, false},
      {"a pipe is judged by its first record", record + "A", false, true, std::nullopt, true},
      {"a pipe shorter than a record", std::string(79, 'A'), false, false, std::nullopt, true},
      {"a pipe with an LF in its first record", std::string(79, 'A') + "\nAAA", false, false,
       std::nullopt, true},
      {"a pipe holding a listing", rule + "\r", true, false, std::nullopt, true},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Cuts the start to as many bytes as the tests are meant to see, while the size below still
    // counts the whole of `start`.
    const std::string probe = c.start.substr(0, ListingProbeSize);
    std::optional<std::uint64_t> size = c.size.value_or(c.start.size());
    // Comes after the default above, which would otherwise give a pipe a size: the 81 bytes of "a
    // pipe is judged by its first record" would then fail as no whole number of records.
    if (c.pipe) size.reset();
    EXPECT_EQ(LooksLikeListing(probe), c.listing);
    EXPECT_EQ(LooksLikeRecordFile(probe, size), c.recordFile);
  }
}

}  // namespace
}  // namespace rux
