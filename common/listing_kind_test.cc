#include "common/listing_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rux {
namespace {

struct KindCase {
  const char* name;
  std::string start;
  bool listing;
  bool recordFile;
};

TEST(ListingKindTest, TellsListingsFromRecordFilesByTheirFirstBytes) {
  const std::string rule(TextWidth, '=');
  const std::string bom = "\xef\xbb\xbf";
  const std::vector<KindCase> cases = {
      {"rule and CR LF", rule + "\r\n", true, false},
      {"rule and LF", rule + "\n", true, false},
      {"byte order mark first", bom + rule + "\r\n", true, false},
      {"rule and a bare CR", rule + "\r", false, false},
      {"rule cut short by the file's end", rule, false, false},
      {"rule one short", rule.substr(1) + "\r\n", false, false},
      {"rule one long", rule + "=\r\n" + std::string(10, 'x'), false, true},
      {"a blank in the rule", rule.substr(0, 40) + " " + rule.substr(41) + "\r\n", false, false},
      {"a half byte order mark", "\xef\xbb" + rule + "\r\n", false, true},
      {"two byte order marks", bom + bom + rule + "\r\n", false, true},
      {"empty", "", false, false},
      {"79 bytes of record", std::string(79, 'A'), false, false},
      {"one whole record", std::string(80, 'A'), false, true},
      {"an LF as the 80th byte", std::string(79, 'A') + "\n", false, false},
      {"a CR as the first byte", "\r" + std::string(83, 'A'), false, false},
      {"a CR after the first record", std::string(80, 'A') + "\r\n", false, true},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string probe = c.start.substr(0, ListingProbeSize);
    EXPECT_EQ(LooksLikeListing(probe), c.listing);
    EXPECT_EQ(LooksLikeRecordFile(probe), c.recordFile);
  }
}

}  // namespace
}  // namespace rux
