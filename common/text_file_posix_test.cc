#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

#include "common/line_rules.h"
#include "common/record_format.h"
#include "common/text_file.h"
#include "platform/host_file.h"
#include "platform/host_variable.h"
#include "platform/scratch_directory.h"

// What files do on a POSIX host that no other host has: a FIFO's short
// reads, a directory that may be searched but not read, and drives mapped
// by RUX_DRIVE_X.

namespace rux {
namespace {

using testing::ExitedWithCode;

class PosixTextFileTest : public testing::Test {
 protected:
  ScratchDirectory dir_;
};

// The kind of a source is told from its first bytes, which a FIFO may hand
// over in pieces; none may be lost or doubled for the reading after.
TEST_F(PosixTextFileTest, LookaheadToppedUpAcrossShortReads) {
  const std::string fifo = dir_.Join("FIFO");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const int feed = open(fifo.c_str(), O_RDWR);
  ASSERT_GE(feed, 0);
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
  ASSERT_EQ(write(feed, bytes.data(), 50), 50);
  SourceFile source;
  source.OpenHost(fifo);
  std::thread rest([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the first read comes short
    EXPECT_EQ(write(feed, bytes.data() + 50, bytes.size() - 50), 250);
    close(feed);
  });
  EXPECT_EQ(source.Lookahead(84), bytes.substr(0, 84));
  ReadRawByte(source);
  EXPECT_EQ(source.Lookahead(FileBufferSize + 10), bytes.substr(1, FileBufferSize));
  std::string read;
  for (std::string_view w = source.Window(); !w.empty(); w = source.Window()) {
    read.append(w);
    source.Consume(w.size());
  }
  rest.join();
  EXPECT_EQ(read, bytes.substr(1));
  EXPECT_EQ(source.Lookahead(84), "");
  source.Close();
}

// A directory that may be searched but not read, as an unprivileged user: a
// probe that must match case there cannot tell, and says so.
TEST_F(PosixTextFileTest, TryOpenInAnUnreadableDirectoryFails) {
  constexpr uid_t Nobody = 65534;
  mkdir(dir_.Join("locked").c_str(), 0700);
  dir_.Write("locked/Pcbtext", "x");
  if (geteuid() == 0) {
    ASSERT_EQ(chown(dir_.path().c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(chown(dir_.Join("locked").c_str(), Nobody, Nobody), 0);
  }
  ASSERT_EQ(chmod(dir_.Join("locked").c_str(), 0300), 0);
  const std::string name = dir_.Join("locked") + "\\PCBTEXT";
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) std::_Exit(100);
        SourceFile source;
        int error = 0;
        if (source.TryOpen(name, error) != ProbeOutcome::Failed) std::_Exit(101);
        source.StopWithOpenError(error);
      },
      ExitedWithCode(5),
      "^rux: .*locked.PCBTEXT \\(/.*/locked/PCBTEXT\\): /.*/locked: Permission denied\n$");
  chmod(dir_.Join("locked").c_str(), 0700);
}

// A drive stands for the host root when read from, but nothing is made at
// the root for a drive nobody mapped; a mapped one is its directory.
TEST_F(PosixTextFileTest, DestinationOnAnUnmappedDriveStopsWith3) {
  EXPECT_EXIT(
      {
        UnsetHostVariable("RUX_DRIVE_Q");
        DestinationFile destination;
        destination.Create("Q:\\RUXTEST.TMP");
      },
      ExitedWithCode(3), "Q:\\\\RUXTEST.TMP \\(/RUXTEST.TMP\\): RUX_DRIVE_Q is not set\n");
  EXPECT_FALSE(IsHostFile("/RUXTEST.TMP"));
  EXPECT_EXIT(
      {
        SetHostVariable("RUX_DRIVE_Q", dir_.path());
        DestinationFile destination;
        destination.Create("Q:\\MADE");
        destination.Close();
        std::exit(0);
      },
      ExitedWithCode(0), "");
  EXPECT_EQ(dir_.Entries(), std::set<std::string>{"MADE"});
}

}  // namespace
}  // namespace rux
