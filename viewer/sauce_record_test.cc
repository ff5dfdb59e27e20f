/*
 * Checks the SAUCE trailer field by field at fixed offsets, the title made from a file name, and
 * the counts SauceEnding keeps while an AnsWriter writes beneath it. Offsets count from the "S" of
 * the record, after the Ctrl-Z has been cut off.
 */
#include "viewer/sauce_record.h"

#include <gtest/gtest.h>

#include <string>

namespace rux {
namespace {

// A little-endian number of the record, `bytes` long, at `at`.
std::uint64_t NumberAt(const std::string& record, std::size_t at, std::size_t bytes) {
  std::uint64_t value = 0;
  // Goes from the highest byte down, so 45 23 01 00 reads as 0x12345. The cast keeps a byte of
  // 0x80 or more from being sign-extended over the higher bits.
  for (std::size_t i = bytes; i-- > 0;)
    value = value << 8 | static_cast<unsigned char>(record[at + i]);
  return value;
}

TEST(SauceTrailer, HoldsEachFieldInItsPlace) {
  const std::string trailer = SauceTrailer({"PCBTEXT", {2026, 3, 7}, 0x12345, 748});
  // Stops the test on a wrong size, since the offsets below would then mean nothing and substr
  // could throw.
  ASSERT_EQ(trailer.size(), 1 + SauceRecordSize);
  EXPECT_EQ(trailer[0], '\x1a');
  const std::string record = trailer.substr(1);
  EXPECT_EQ(record.substr(0, 7), "SAUCE00");
  EXPECT_EQ(record.substr(7, 35), "PCBTEXT" + std::string(28, ' '));
  EXPECT_EQ(record.substr(42, 40), std::string(40, ' '));  // author and group
  EXPECT_EQ(record.substr(82, 8), "20260307");
  EXPECT_EQ(NumberAt(record, 90, 4), 0x12345u);
  EXPECT_EQ(record[94], 1);                  // character data
  EXPECT_EQ(record[95], 1);                  // ANSi
  EXPECT_EQ(NumberAt(record, 96, 2), 80u);   // columns
  EXPECT_EQ(NumberAt(record, 98, 2), 748u);  // lines
  EXPECT_EQ(NumberAt(record, 100, 4), 0u);   // TInfo3 and TInfo4
  EXPECT_EQ(record[104], 0);                 // comments
  EXPECT_EQ(record[105], 0);                 // flags
  EXPECT_EQ(record.substr(106), std::string("IBM VGA") + std::string(15, '\0'));
}

// Numbers too large for their field stick at its maximum rather than wrap: 1 << 33 would otherwise
// be stored as 0 and 70000 as 4464. The blank author field shows that the 40-letter title did not
// spill over.
TEST(SauceTrailer, CutsWhatDoesNotFit) {
  const std::string record =
      SauceTrailer({std::string(40, 't'), {2026, 12, 31}, 1ULL << 33, 70000}).substr(1);
  ASSERT_EQ(record.size(), SauceRecordSize);
  EXPECT_EQ(record.substr(7, 35), std::string(35, 't'));
  EXPECT_EQ(record.substr(42, 20), std::string(20, ' '));
  EXPECT_EQ(NumberAt(record, 90, 4), 0xFFFFFFFFu);
  EXPECT_EQ(NumberAt(record, 98, 2), 0xFFFFu);
}

TEST(SauceTitle, IsTheFilesOwnName) {
  struct Case {
    const char* name;
    const char* title;
  };
  // Backslash, slash and drive colon all end a path. The replacement works on bytes, so the
  // two-byte accented letter and the escape make three question marks.
  for (const Case& c : {Case{"PCBTEXT", "PCBTEXT"}, Case{"c:\\bbs\\pcbtext.txt", "pcbtext.txt"},
                        Case{"ext/pcbtext.1", "pcbtext.1"}, Case{"C:MENU.ANS", "MENU.ANS"},
                        Case{"-", ""}, Case{"caf\xc3\xa9\x1b", "caf???"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SauceTitle(c.name), c.title);
  }
}

// The record counts the rows and every byte that the ANSI file holds.
TEST(SauceEnding, CountsTheBytesBeforeIt) {
  SauceEnding writer(std::make_unique<AnsWriter>(), "T", {2026, 1, 2});
  // Text already in the buffer must stay out of the count, which takes only what each call adds.
  std::string out = "before";
  writer.Begin(out);
  writer.Row(out, 1, ApplyColourCodes("@X1Fab"));
  writer.Row(out, 2, ApplyColourCodes(""));
  // Copied before End, so it holds the rows without the trailer.
  const std::string rows = out.substr(6);
  writer.End(out);
  ASSERT_EQ(out.size(), 6 + rows.size() + 1 + SauceRecordSize);
  EXPECT_EQ(out.substr(6, rows.size()), "\x1b[0;1;37;44mab\x1b[0m\r\n\r\n");
  const std::string record = out.substr(out.size() - SauceRecordSize);
  EXPECT_EQ(NumberAt(record, 90, 4), rows.size());
  // The empty row counts as a line too, though it wrote only CR LF.
  EXPECT_EQ(NumberAt(record, 98, 2), 2u);
}

}  // namespace
}  // namespace rux
