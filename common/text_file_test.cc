/*
 * Runs sources and destinations on real files in a scratch directory and compares the contents
 * with what was written or put. The reading tests place line ends, caps and single bytes on the
 * edges of buffer loads; the writing tests do the same with puts and blocks. Tests of a stop use
 * EXPECT_EXIT, which runs the statement in a child process, so the directory can be looked at
 * afterwards for the old file and for leftover temporaries.
 */
#include "common/text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "common/line_rules.h"
#include "common/record_format.h"
#include "common/stop.h"
#include "platform/host_file.h"
#include "platform/scratch_directory.h"

namespace rux {
namespace {

using testing::ExitedWithCode;

class TextFileTest : public testing::Test {
 protected:
  ScratchDirectory dir_;
};

TEST_F(TextFileTest, LineEndSplitAcrossBufferLoads) {
  // CR is the last byte of the first 128-byte load, LF the first of the next.
  std::string first(FileBufferSize - 1, 'a');
  dir_.Write("SPLIT.TXT", first + "\r\nnext\r\n" + std::string(1000, 'z') + "\r\nend");
  SourceFile source;
  source.OpenHost(dir_.Join("SPLIT.TXT"));
  EXPECT_EQ(ReadLineCapped(source, 255), first);
  EXPECT_EQ(ReadLineCapped(source, 255), "next");
  // Only 255 of the 1000 z's are kept and the other 745 are read past: the next call starts at
  // "end".
  EXPECT_EQ(ReadLineCapped(source, 255), std::string(255, 'z'));  // spans several loads
  EXPECT_EQ(ReadLineCapped(source, 255), "end");
  EXPECT_EQ(ReadLineCapped(source, 255), "");
  source.Close();
}

TEST_F(TextFileTest, CapReachedAtTheEndOfALoad) {
  std::string first(FileBufferSize, 'a');
  dir_.Write("CAP.TXT", first + "bcd\r\nnext");
  SourceFile source;
  source.OpenHost(dir_.Join("CAP.TXT"));
  // The cap is met with the last byte of the first load, so "bcd" in the second has to be dropped
  // before the next line.
  EXPECT_EQ(ReadLineCapped(source, FileBufferSize), first);
  EXPECT_EQ(ReadLineCapped(source, FileBufferSize), "next");
  source.Close();
}

TEST_F(TextFileTest, RawBytesAcrossLoads) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>(i % 256));
  dir_.Write("RAW", bytes);
  SourceFile source;
  source.OpenHost(dir_.Join("RAW"));
  // Going past 256 brings in every byte value and crosses two load ends, at 128 and 256. The 26 in
  // the data is the code of Ctrl-Z and must not end the reading.
  for (int i = 0; i < 300; ++i) ASSERT_EQ(ReadRawByte(source), i % 256) << i;
  EXPECT_EQ(ReadRawByte(source), CtrlZ);
  EXPECT_EQ(ReadRawByte(source), CtrlZ);
  source.Close();
}

TEST_F(TextFileTest, OpenByDosNameIgnoresCase) {
  dir_.Write("PCBTEXT.TXT", "hello\r\n");
  SourceFile source;
  source.Open(dir_.Join("pcbtext.txt"));
  EXPECT_EQ(ReadLineCapped(source, TextWidth), "hello");
  source.Close();
}

TEST_F(TextFileTest, TryOpenAnswersWithoutStopping) {
  dir_.Write("THERE", "x");
  SourceFile source;
  int error = -1;
  EXPECT_EQ(source.TryOpen(dir_.Join("MISSING"), error), ProbeOutcome::Missing);
  EXPECT_EQ(source.TryOpen(dir_.Join("NODIR\\THERE"), error), ProbeOutcome::Missing);
  EXPECT_EQ(source.TryOpen("", error), ProbeOutcome::Missing);
  EXPECT_EQ(source.TryOpen(dir_.Join("..."), error), ProbeOutcome::Missing);
  // Too long to name a file, even though its first 79 characters do.
  const std::string fits = dir_.Join(std::string(79 - dir_.path().size() - 1, 'F'));
  // With a directory path of 20 characters, 58 F's follow the separator: 20 + 1 + 58 = 79. The
  // file is there under that name, so a lookup that cut the longer name to 79 characters would
  // find it.
  dir_.Write(fits.substr(dir_.path().size() + 1), "x");
  EXPECT_EQ(source.TryOpen(fits + "X", error), ProbeOutcome::Missing);
  EXPECT_EQ(source.TryOpen(dir_.path(), error), ProbeOutcome::Failed);  // a directory
  EXPECT_EQ(error, 5);
  // The same object is used again after its failures, and error must come back as 0 from the
  // earlier 5.
  ASSERT_EQ(source.TryOpen(dir_.Join("there"), error), ProbeOutcome::Opened);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(ReadRawByte(source), 'x');
  source.Close();
}

TEST_F(TextFileTest, RecordFileOf748EmptyRecords) {
  DestinationFile destination;
  destination.Create(dir_.Join("PCBTEXT"));
  for (std::size_t i = 0; i < RecordCount; ++i) WriteRecord(destination, "");
  destination.Close();
  std::string written = dir_.Read("PCBTEXT");
  ASSERT_EQ(written.size(), RecordFileSize);
  std::string record = "0" + std::string(TextWidth, ' ');
  for (std::size_t i = 0; i < RecordCount; ++i) {
    ASSERT_EQ(written.substr(i * RecordSize, RecordSize), record) << "record " << i + 1;
  }
}

TEST_F(TextFileTest, DestinationWritesExactlyWhatWasPut) {
  struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"EMPTY", ""},
      {"ONEBUF", std::string(FileBufferSize, 'q')},
      {"ONEMORE", std::string(FileBufferSize, 'q') + "r"},
      {"BINARY", std::string("\0\x1a\r\n\xff", 5)},
  };
  // EMPTY must give a file though no block is written; ONEBUF goes out whole in Put and leaves
  // nothing for Close; ONEMORE leaves one byte. BINARY states its length of 5, as its first byte
  // would end a C string.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DestinationFile destination;
    destination.Create(dir_.Join(c.name));
    destination.Put(c.bytes);
    destination.Close();
    EXPECT_EQ(dir_.Read(c.name), c.bytes);
  }
}

TEST_F(TextFileTest, PutsOfEverySizeComeOutInOrder) {
  // Puts from nothing to several blocks long, so that every way a put can
  // meet a block boundary (short, completing a block, spanning several)
  // turns up, with records among them.
  std::mt19937 random(1987);
  DestinationFile destination;
  destination.Create(dir_.Join("MIXED"));
  std::string expected;
  for (int put = 0; put < 600; ++put) {
    const std::size_t size = random() % (5 * FileBufferSize);
    const std::string bytes(size, static_cast<char>('a' + put % 26));
    if (random() % 3 == 0) {
      WriteRecord(destination, bytes);
      // A record's text is brought to a fixed width, so what is expected comes from FitToWidth and
      // not from the bytes as drawn.
      expected += '0' + FitToWidth(bytes).str();
    } else {
      destination.Put(bytes);
      expected += bytes;
    }
  }
  destination.Close();
  EXPECT_EQ(dir_.Read("MIXED"), expected);
}

TEST_F(TextFileTest, ListingLines) {
  DestinationFile destination;
  destination.Create(dir_.Join("PCBTEXT.TXT"));
  WriteListingLine(destination, "");
  WriteListingLine(destination, "abc ");
  destination.Close();
  EXPECT_EQ(dir_.Read("PCBTEXT.TXT"), "\r\nabc \r\n");
}

TEST_F(TextFileTest, OldFileStaysUntilClose) {
  dir_.Write("PCBTEXT", "old");
  {
    DestinationFile destination;
    destination.Create(dir_.Join("PCBTEXT"));
    destination.Put(std::string(3 * FileBufferSize, 'n'));
    // Three full blocks have left the buffer by now, so this shows that they did not go to the old
    // file.
    EXPECT_EQ(dir_.Read("PCBTEXT"), "old");
    // Leaving without Close, as an unwinding program would.
  }
  EXPECT_EQ(dir_.Read("PCBTEXT"), "old");
  EXPECT_EQ(dir_.Entries(), std::set<std::string>{"PCBTEXT"});
}

TEST_F(TextFileTest, FailuresStopWithTheirErrorNumber) {
  dir_.Write("FILE", "x");
  std::filesystem::create_directory(dir_.Join("SUB"));
  struct {
    const char* what;
    std::string dosName;
    int exitCode;
  } opens[] = {
      {"missing file", dir_.Join("MISSING"), 2},
      {"missing directory", dir_.Join("NODIR\\MISSING"), 3},
      {"file used as a directory", dir_.Join("FILE\\X"), 3},
      {"a directory", dir_.Join("SUB"), 5},
      {"no name", "", 3},
      {"dots only", dir_.Join("..."), 3},
  };
  // The exit code is the run-time error number. The empty name and the dots, which TryOpen calls
  // Missing, stop Open with 3.
  for (const auto& c : opens) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          SourceFile source;
          source.Open(c.dosName);
        },
        ExitedWithCode(c.exitCode), "");
  }
}

TEST_F(TextFileTest, ReadOnlyDestinationStopsWith5AndStaysUntouched) {
  dir_.Write("PCBTEXT", "old");
  std::filesystem::permissions(dir_.Join("PCBTEXT"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
  EXPECT_EXIT(
      {
        DestinationFile destination;
        destination.Create(dir_.Join("pcbtext"));
      },
      ExitedWithCode(5), "");
  EXPECT_EQ(dir_.Read("PCBTEXT"), "old");
  // The name was given in lower case, so a single entry also shows that no second file was made
  // beside the old one.
  EXPECT_EQ(dir_.Entries(), std::set<std::string>{"PCBTEXT"});
}

// The stop comes from a read error elsewhere while the destination is open with five blocks
// written, so the temporary already has bytes in it when it has to go.
TEST_F(TextFileTest, StopRemovesTheTemporaryAndKeepsTheOldFile) {
  dir_.Write("PCBTEXT", "old");
  EXPECT_EXIT(
      {
        DestinationFile destination;
        destination.Create(dir_.Join("PCBTEXT"));
        destination.Put(std::string(5 * FileBufferSize, 'n'));
        StopWithRunError(161, FileOp::Read, 0);
      },
      ExitedWithCode(161), "");
  EXPECT_EQ(dir_.Read("PCBTEXT"), "old");
  EXPECT_EQ(dir_.Entries(), std::set<std::string>{"PCBTEXT"});
}

}  // namespace
}  // namespace rux
