/*
 * Checks the file layer against Windows rules: error codes turned into DOS numbers, file
 * attributes, files that cannot be replaced while open, and paths spelled with either separator or
 * in any case. The cases share the fixture's scratch directory with FILE ("old contents") and SUB,
 * and read attributes straight from the system through AttributesOf. MakeReadOnly and IsReadOnly
 * are defined between two unnamed namespaces, since the shared cases need them by external
 * linkage.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <set>
#include <string>
#include <thread>

#include "platform/host_file.h"
#include "platform/host_file_test.h"
#include "platform/scratch_directory.h"
#include "platform/wide_text-win32.h"
#include "platform/windows_error-win32.h"

namespace rux {

namespace {

// Gives INVALID_FILE_ATTRIBUTES when the system cannot say, so a caller that tests single bits has
// to rule that value out first.
DWORD AttributesOf(const std::string& path) {
  return GetFileAttributesW(WideFromUtf8(path).value_or(L"").c_str());
}

// Sets the whole set of attributes, not single bits: those left out of `attributes` are cleared. A
// failed ASSERT here returns from this helper alone; the test is marked as failed but goes on.
void SetAttributes(const std::string& path, DWORD attributes) {
  ASSERT_TRUE(SetFileAttributesW(WideFromUtf8(path).value_or(L"").c_str(), attributes));
}

}  // namespace

void MakeReadOnly(const std::string& path) { SetAttributes(path, FILE_ATTRIBUTE_READONLY); }

bool IsReadOnly(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would pass
  // as read-only.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

namespace {

// The numbers the POSIX host gives for the same situations.
TEST(WindowsErrorTest, DosErrorNumbers) {
  // The operation counts as much as the code: ERROR_IO_DEVICE gives 160 on Close, 161 on Read and
  // 162 on Open, and ERROR_FILE_NOT_FOUND gives 2 on Open but 3 on Create.
  struct {
    DWORD code;
    FileOp op;
    int expected;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, FileOp::Open, 2},      {ERROR_FILE_NOT_FOUND, FileOp::Create, 3},
      {ERROR_PATH_NOT_FOUND, FileOp::Open, 3},      {ERROR_INVALID_NAME, FileOp::Create, 3},
      {ERROR_TOO_MANY_OPEN_FILES, FileOp::Open, 4}, {ERROR_ACCESS_DENIED, FileOp::Create, 5},
      {ERROR_SHARING_VIOLATION, FileOp::Open, 5},   {ERROR_DISK_FULL, FileOp::Write, 101},
      {ERROR_HANDLE_DISK_FULL, FileOp::Write, 101}, {ERROR_WRITE_PROTECT, FileOp::Create, 150},
      {ERROR_NOT_READY, FileOp::Open, 152},         {ERROR_WRITE_FAULT, FileOp::Write, 160},
      {ERROR_READ_FAULT, FileOp::Read, 161},        {ERROR_IO_DEVICE, FileOp::Close, 160},
      {ERROR_IO_DEVICE, FileOp::Read, 161},         {ERROR_IO_DEVICE, FileOp::Open, 162},
      {ERROR_INVALID_PARAMETER, FileOp::Read, 162},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("Windows error " + std::to_string(c.code));
    EXPECT_EQ(DosNumberFor(c.code, c.op), c.expected);
  }
}

// What this layer's own errno answers say.
TEST_F(HostFileTest, ErrnoAnswers) {
  // Starts as true so that the false below must come from the probe. A missing file, even in a
  // missing directory, is an answer and not an error: the call returns 0.
  bool isFile = true;
  EXPECT_EQ(ProbeHostFile(dir_.Join("NODIR/MISSING"), isFile), 0);
  EXPECT_FALSE(isFile);
  EXPECT_EQ(MakeHostDirectory(dir_.Join("FILE")), EEXIST);
  EXPECT_EQ(MakeHostDirectory(dir_.Join("NODIR/NEW")), ENOENT);
  EXPECT_EQ(MakeHostDirectory(dir_.Join("SUB")), 0) << "a directory there is taken";
}

TEST_F(HostFileTest, FailureReasonIsTheSystemsText) {
  int fd = -1;
  ASSERT_EQ(OpenHostSource(dir_.Join("MISSING"), fd), 2);
  const std::string reason = LastFailureReason();
  EXPECT_EQ(reason, SystemMessage(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(reason.empty());
  // The system's message texts usually end in a line break, which must be gone from a reason shown
  // within a line.
  EXPECT_NE(reason.back(), '\n');
  EXPECT_NE(reason.back(), '\r');
  // LastRefusal stays empty for a failure reported by the system, while LastFailureReason gives
  // its text.
  EXPECT_EQ(LastRefusal(), "");
  ASSERT_EQ(OpenHostSource(dir_.Join("SUB"), fd), 5);
  EXPECT_EQ(LastFailureReason(), "a directory, not a file");
}

TEST_F(HostFileTest, TheReadOnlyAttributeRefusesReplacement) {
  dir_.Write("READONLY", "keep");
  // HIDDEN is set as well so that the check at the end shows the refused file kept its other
  // attributes, not just the one that caused the refusal.
  SetAttributes(dir_.Join("READONLY"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(Replace("READONLY", "new"), 5);
  EXPECT_EQ(LastFailureReason(), "read-only (no write permission)");
  EXPECT_EQ(dir_.Read("READONLY"), "keep");
  constexpr DWORD Set = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
  EXPECT_EQ(AttributesOf(dir_.Join("READONLY")) & Set, Set);
}

TEST_F(HostFileTest, ReplacementKeepsTheAttributesOfTheOldFile) {
  SetAttributes(dir_.Join("FILE"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  ASSERT_EQ(Replace("FILE", "new"), 0);
  EXPECT_EQ(dir_.Read("FILE"), "new");
  // Compared without a mask, so an extra attribute brought along from the temporary would fail as
  // well as a lost one.
  EXPECT_EQ(AttributesOf(dir_.Join("FILE")), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ((std::set<std::string>{"FILE", "SUB"}), dir_.Entries());
}

// Windows replaces no file that is open, whatever its share modes: the
// rename is refused, the old file stays and the temporary goes.
TEST_F(HostFileTest, AFileBeingReadIsNotReplaced) {
  int fd = -1;
  // Stays open across the replacement; this handle is what makes the rename fail.
  ASSERT_EQ(OpenHostSource(dir_.Join("FILE"), fd), 0);
  EXPECT_EQ(Replace("FILE", "new"), 5);
  EXPECT_EQ(LastFailureReason(), SystemMessage(ERROR_ACCESS_DENIED));
  EXPECT_EQ((std::set<std::string>{"FILE", "SUB"}), dir_.Entries());
  // Room for more than the 12 bytes of "old contents", so one read shows the whole old file
  // through the handle opened before the attempt.
  unsigned char buffer[16];
  const HostRead read = ReadHost(fd, buffer, sizeof buffer);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), read.got), "old contents");
  EXPECT_EQ(CloseHost(fd), 0);
}

// Windows paths in any spelling: either separator, any case.
TEST_F(HostFileTest, SpellingsOfOneFile) {
  std::string backslashed = dir_.Join("SUB\\..\\file");
  EXPECT_TRUE(SameHostFile(dir_.Join("FILE"), backslashed));
  EXPECT_TRUE(IsHostFile(dir_.Join("file")));
  EXPECT_TRUE(IsHostDirectory(dir_.Join("sub\\")));
  // A bad descriptor has no size, which is told apart from a size of 0.
  EXPECT_EQ(HostFileSize(-1), std::nullopt);
}

TEST_F(HostFileTest, SizeAndTimeOfAnOpenFile) {
  int fd = -1;
  ASSERT_EQ(OpenHostSource(dir_.Join("FILE"), fd), 0);
  // "old contents" is 12 bytes; after the read of 5 below, 12 - 5 = 7 remain.
  EXPECT_EQ(HostFileSize(fd), 12u);
  unsigned char buffer[5];
  ASSERT_EQ(ReadHost(fd, buffer, sizeof buffer).got, 5u);
  EXPECT_EQ(HostBytesAfterOffset(fd), 7u);
  const std::optional<std::time_t> written = HostModificationTime(fd);
  ASSERT_TRUE(written.has_value());
  // The minute allows for a slow run or a coarse clock. A Windows file time passed on unconverted,
  // in 100 ns steps since 1601, would be far outside it.
  EXPECT_LE(std::abs(*written - std::time(nullptr)), 60) << "seconds since 1970, like time()";
  EXPECT_EQ(CloseHost(fd), 0);
}

// The Ctrl-C cleanup removes temporaries that are still open: the files
// they would have become never appear.
TEST_F(HostFileTest, PendingTemporariesAreRemovedWhileOpen) {
  ReplacementFile file;
  ASSERT_EQ(file.Create(dir_.Join("FILE")), 0);
  ReplacementFile backup;
  ASSERT_EQ(backup.Create(dir_.Join("FILE.BAK")), 0);
  ASSERT_EQ(file.Write(Bytes("new"), 3), 0);
  // Both temporaries go although their objects still hold them, so each Commit below has nothing
  // left to rename and must report an error.
  DiscardPendingTemporary();
  EXPECT_NE(file.Commit(), 0);
  EXPECT_NE(backup.Commit(), 0);
  EXPECT_EQ(dir_.Read("FILE"), "old contents");
  EXPECT_EQ((std::set<std::string>{"FILE", "SUB"}), dir_.Entries());
}

}  // namespace
}  // namespace rux
