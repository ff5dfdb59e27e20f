/*
 * Holds the file-layer cases that run the same on every host: DOS error numbers, reading, file
 * queries and the life of a ReplacementFile. Bytes go to a temporary, and the destination changes
 * only at Commit, or at Rename after Finish and Recheck; until then Discard, the destructor or
 * DiscardPendingTemporary drops the temporary and leaves the old file. The cases prove this by
 * reading the destination and listing the directory, where a leftover temporary would be an extra
 * name. What makes a file read-only differs by host and comes from MakeReadOnly and IsReadOnly.
 */
#include "platform/host_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "platform/host_file_test.h"
#include "platform/scratch_directory.h"

namespace rux {
namespace {

TEST_F(HostFileTest, DosErrorNumbers) {
  // For ENOENT on Open the path decides: MISSING lies in a directory that exists and gives 2,
  // while NODIR/MISSING lacks its directory and gives 3. The same errno on Create gives 3.
  struct {
    int err;
    FileOp op;
    std::string path;
    int expected;
  } cases[] = {
      {ENOENT, FileOp::Open, dir_.Join("MISSING"), 2},
      {ENOENT, FileOp::Open, dir_.Join("NODIR/MISSING"), 3},
      {ENOENT, FileOp::Create, "RELATIVE-IN-CWD", 3},
      {ENOTDIR, FileOp::Open, dir_.Join("FILE/X"), 3},
      {EMFILE, FileOp::Open, "", 4},
      {ENFILE, FileOp::Create, "", 4},
      {EACCES, FileOp::Open, "", 5},
      {EPERM, FileOp::Create, "", 5},
      {EISDIR, FileOp::Create, "", 5},
      {ENOSPC, FileOp::Write, "", 101},
      {EFBIG, FileOp::Write, "", 101},
      {EROFS, FileOp::Create, "", 150},
      {ENXIO, FileOp::Open, "", 152},
      {ENODEV, FileOp::Open, "", 152},
      {EIO, FileOp::Write, "", 160},
      {EIO, FileOp::Close, "", 160},
      {EIO, FileOp::Read, "", 161},
      {EIO, FileOp::Open, "", 162},
      {EINVAL, FileOp::Read, "", 162},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("errno " + std::to_string(c.err) + " " + c.path);
    EXPECT_EQ(DosError(c.err, c.op, c.path), c.expected);
  }
}

TEST_F(HostFileTest, OpenAndReadSources) {
  struct {
    std::string path;
    int expected;
  } cases[] = {
      {dir_.Join("MISSING"), 2},
      {dir_.Join("NODIR/MISSING"), 3},
      {dir_.Join("FILE/X"), 3},
      {dir_.Join("SUB"), 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    int fd = -1;
    EXPECT_EQ(OpenHostSource(c.path, fd), c.expected);
    // A failed open must leave the caller's descriptor as it was.
    EXPECT_EQ(fd, -1);
  }
  int fd = -1;
  ASSERT_EQ(OpenHostSource(dir_.Join("FILE"), fd), 0);
  // Smaller than the file on purpose: the 12 bytes arrive as 8, then 4, then 0. The end of the
  // file is a read of 0 bytes with error 0, not an error.
  unsigned char buffer[8];
  HostRead read = ReadHost(fd, buffer, sizeof buffer);
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), read.got), "old cont");
  read = ReadHost(fd, buffer, sizeof buffer);
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(read.got, 4u);
  read = ReadHost(fd, buffer, sizeof buffer);
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(read.got, 0u);
  EXPECT_EQ(CloseHost(fd), 0);
}

TEST_F(HostFileTest, FileQueries) {
  // The same bytes as FILE, so a comparison by contents would wrongly call the two one file.
  dir_.Write("OTHER", "old contents");
  EXPECT_TRUE(IsHostFile(dir_.Join("FILE")));
  EXPECT_FALSE(IsHostFile(dir_.Join("SUB")));
  EXPECT_FALSE(IsHostFile(dir_.Join("MISSING")));
  EXPECT_TRUE(SameHostFile(dir_.Join("FILE"), dir_.Join("SUB/../FILE")));
  EXPECT_FALSE(SameHostFile(dir_.Join("FILE"), dir_.Join("OTHER")));
  // Equal paths are not enough: with no file there, nothing can be the same.
  EXPECT_FALSE(SameHostFile(dir_.Join("MISSING"), dir_.Join("MISSING")));
}

TEST_F(HostFileTest, CommitReplacesOnlyAtTheEnd) {
  ReplacementFile file;
  ASSERT_EQ(file.Create(dir_.Join("FILE")), 0);
  ASSERT_EQ(file.Write(Bytes("new"), 3), 0);
  // The written bytes are still in the temporary, so a reader sees the whole old file until
  // Commit.
  EXPECT_EQ(dir_.Read("FILE"), "old contents");
  ASSERT_EQ(file.Commit(), 0);
  EXPECT_EQ(dir_.Read("FILE"), "new");
  EXPECT_EQ((std::set<std::string>{"FILE", "SUB"}), dir_.Entries());
}

TEST_F(HostFileTest, DiffersFromOldComparesEveryByte) {
  // 300 = 128 + 128 + 44, so the last block is a partial one. The changed byte is the very last.
  // "shorter" stops at 256, exactly two full blocks that match, and "longer" matches for all 300
  // bytes, so in both only the length tells.
  const std::string old(300, 'o');  // past two 128-byte blocks
  dir_.Write("FILE", old);
  struct Case {
    const char* what;
    std::string written;
    bool differs;
  };
  const Case cases[] = {
      {"the same bytes", old, false},
      {"one byte changed in the last block", old.substr(0, 299) + "x", true},
      {"shorter", old.substr(0, 256), true},
      {"longer", old + "o", true},
      {"nothing", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Goes out of scope without a Commit, so FILE still holds the old bytes for the next row.
    ReplacementFile file;
    ASSERT_EQ(file.Create(dir_.Join("FILE")), 0);
    ASSERT_EQ(file.Write(Bytes(c.written), c.written.size()), 0);
    // Starts as the wrong answer, so the check passes only when the call really sets it.
    bool differs = !c.differs;
    EXPECT_EQ(file.DiffersFromOld(differs), 0);
    EXPECT_EQ(differs, c.differs);
  }
  ReplacementFile fresh;
  ASSERT_EQ(fresh.Create(dir_.Join("NEW")), 0);
  bool differs = true;
  EXPECT_EQ(fresh.DiffersFromOld(differs), 0);
  EXPECT_FALSE(differs) << "no old file, nothing to keep";
}

TEST_F(HostFileTest, DiscardAndDestructorLeaveTheOldFile) {
  {
    ReplacementFile file;
    ASSERT_EQ(file.Create(dir_.Join("FILE")), 0);
    ASSERT_EQ(file.Write(Bytes("partial"), 7), 0);
    // Removes the temporary at once and leaves the object ready for another Create. The second
    // round ends with neither Discard nor Commit, so there the destructor has to clean up.
    file.Discard();
    EXPECT_EQ((std::set<std::string>{"FILE", "SUB"}), dir_.Entries());
    ASSERT_EQ(file.Create(dir_.Join("FILE")), 0);
    ASSERT_EQ(file.Write(Bytes("partial"), 7), 0);
  }
  EXPECT_EQ(dir_.Read("FILE"), "old contents");
  EXPECT_EQ((std::set<std::string>{"FILE", "SUB"}), dir_.Entries());
}

TEST_F(HostFileTest, RefusedDestinations) {
  dir_.Write("READONLY", "keep");
  MakeReadOnly(dir_.Join("READONLY"));  // refused even for root
  struct {
    std::string name;
    int expected;
  } cases[] = {
      {"READONLY", 5},
      {"SUB", 5},
      {"NODIR/NEW", 3},
      {"FILE/NEW", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SUB is refused as a directory (5). FILE/NEW treats a file as a directory and gives 3, the
    // same as the missing NODIR.
    EXPECT_EQ(Replace(c.name, "new"), c.expected);
  }
  EXPECT_EQ(dir_.Read("READONLY"), "keep");
  EXPECT_TRUE(IsReadOnly(dir_.Join("READONLY")));
  EXPECT_EQ((std::set<std::string>{"FILE", "READONLY", "SUB"}), dir_.Entries());
}

// Finished files wait for their rename in any number; the signal-time
// cleanup removes every one not yet renamed, and none that is in place.
TEST_F(HostFileTest, EveryFinishedTemporaryIsRemovedAtASignalButNoneRenamed) {
  // The vector moves its elements as it grows, so the cleanup has to keep track of temporaries
  // whose ReplacementFile has changed its address.
  std::vector<ReplacementFile> files;
  constexpr int Count = 300;  // more than any fixed table of a byte's size
  for (int i = 0; i < Count; ++i) {
    files.emplace_back();
    ASSERT_EQ(files.back().Create(dir_.Join("SUB/F" + std::to_string(i))), 0);
    const unsigned char byte = 'x';
    ASSERT_EQ(files.back().Write(&byte, 1), 0);
    ASSERT_EQ(files.back().Finish(), 0);
  }
  // Commit's work in steps: after Finish come Recheck and then Rename. Only file 7 gets this far.
  ASSERT_EQ(files[7].Recheck(), 0);
  ASSERT_EQ(files[7].Rename(), 0);
  // 299 temporaries and the renamed F7 make 300 entries; the cleanup must take the 299 and leave
  // F7.
  EXPECT_EQ(dir_.Entries("SUB").size(), static_cast<std::size_t>(Count));
  DiscardPendingTemporary();
  EXPECT_EQ((std::set<std::string>{"F7"}), dir_.Entries("SUB"));
  EXPECT_EQ(dir_.Read("SUB/F7"), "x");
}

}  // namespace
}  // namespace rux
