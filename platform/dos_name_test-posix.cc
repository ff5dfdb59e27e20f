#include "platform/dos_name.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "platform/host_file.h"
#include "platform/scratch_directory.h"

namespace rux {
namespace {

// Names resolve against a scratch directory made the current one; "@" in an
// expected path stands for that directory.
class DosNameTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(saved_, sizeof saved_), nullptr);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    dir_.Write("PCBTEXT.TXT", "");
    dir_.Write("Ab", "");
    dir_.Write("AB", "");
    dir_.Write("aB", "");
    // Every case variant but the lower-case one, in two families, so that
    // directory listing order cannot pick the first in byte order by chance.
    for (const char* word : {"abc", "xyz"}) {
      for (int variant = 1; variant < 8; ++variant) {
        std::string name = word;
        for (int i = 0; i < 3; ++i) {
          if (variant & (1 << i)) name[i] = static_cast<char>(std::toupper(name[i]));
        }
        dir_.Write(name, "");
      }
    }
    dir_.Write("ext.1", "");
    mkdir(dir_.Join("Data").c_str(), 0777);
    dir_.Write("Data/File.TXT", "");
    setenv("RUX_DRIVE_D", dir_.path().c_str(), 1);
    unsetenv("RUX_DRIVE_Q");
  }
  void TearDown() override {
    unsetenv("RUX_DRIVE_D");
    ASSERT_EQ(chdir(saved_), 0);
  }
  std::string Expand(const std::string& expected) const {
    std::string result = expected;
    if (std::size_t at = result.find('@'); at != std::string::npos) {
      result.replace(at, 1, dir_.path());
    }
    return result;
  }
  static std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }

  ScratchDirectory dir_;
  char saved_[4096];
};

TEST_F(DosNameTest, MapsNamesOntoTheHost) {
  struct {
    std::string dosName;
    std::string expected;
  } cases[] = {
      {"PCBTEXT.TXT", "PCBTEXT.TXT"},
      {"pcbtext.txt", "PCBTEXT.TXT"},
      {"Ab", "Ab"},  // an exact match wins
      {"ab", "AB"},  // else the first in byte order
      {"aB", "aB"},
      {"abc", "ABC"},
      {"xyz", "XYZ"},
      {"xYz", "xYz"},
      {"EXT.1", "ext.1"},
      {"data\\file.txt", "Data/File.TXT"},
      {"DATA/FILE.TXT", "Data/File.TXT"},
      {"data\\New.Txt", "Data/New.Txt"},  // a missing component keeps its case
      {"NoDir\\x.TXT", "NoDir/x.TXT"},    // and so does all that follows it
      {"PCBTEXT", "PCBTEXT"},
      {"pcbtext.txt.", "PCBTEXT.TXT"},  // "NAME." is "NAME"
      {"NEW.", "NEW"},
      {"data\\\\file.txt", "Data/File.TXT"},  // empty components are skipped
      {".\\pcbtext.txt", "./PCBTEXT.TXT"},
      {"data\\..\\ab", "Data/../AB"},
      {"d:pcbtext.txt", "@/PCBTEXT.TXT"},
      {"D:\\DATA\\file.txt", "@/Data/File.TXT"},
      {"d:/", "@"},
      {"q:\\tmp", "/tmp"},  // no RUX_DRIVE_Q: the host root
      {"Q:TMP", "/tmp"},
      {"\\TMP", "/tmp"},
      {Upper(dir_.path()) + "/DATA/file.txt", "@/Data/File.TXT"},
      {"\\" + Upper(dir_.path().substr(1)) + "\\pcbtext.txt", "@/PCBTEXT.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dosName);
    std::optional<std::string> resolved = ResolveDosName(c.dosName);
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(*resolved, Expand(c.expected));
  }
}

TEST_F(DosNameTest, AbsoluteHostPathIsTheMappedPathFromTheRoot) {
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    const char* dosName;
    std::optional<std::string> expected;  // "@" stands for the current directory
  } cases[] = {
      {"data\\file.txt", "@/Data/File.TXT"},
      {".\\DATA\\..\\pcbtext.txt", "@/PCBTEXT.TXT"},
      {"new", "@/new"},  // not there yet: where it would be
      {"D:\\ab", "@/AB"},
      {"nowhere\\new", "@/nowhere/new"},
      {"data\\...\\x", std::nullopt},  // names no file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dosName);
    std::optional<std::string> expected = c.expected;
    if (expected) expected->replace(0, 1, here);
    EXPECT_EQ(AbsoluteHostPath(c.dosName), expected);
  }
}

TEST_F(DosNameTest, EachDirectoryIsReadOnceForTheNamesOfTheRun) {
  ForgetDirectoryScans();
  dir_.Write("Pcbtext", "");
  ExpectDosName("pcbtext");
  const std::size_t before = DirectoryScanCount();
  EXPECT_EQ(ResolveDosName("pcbtext.TXT"), "PCBTEXT.TXT");
  EXPECT_EQ(ResolveDosName("PCBTEXT"), "Pcbtext");
  EXPECT_EQ(ResolveDosName("pcbtext.txt"), "PCBTEXT.TXT");
  EXPECT_EQ(DirectoryScanCount(), before + 1);
  // Names that exist exactly read no directory at all.
  EXPECT_EQ(ResolveDosName("PCBTEXT.TXT"), "PCBTEXT.TXT");
  EXPECT_EQ(DirectoryScanCount(), before + 1);
  // A changed directory is read again: the earlier answer may be wrong now.
  unlink("Pcbtext");
  dir_.Write("PcbText", "");
  struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};  // a modification time unlike any before
  ASSERT_EQ(utimensat(AT_FDCWD, ".", times, 0), 0);
  EXPECT_EQ(ResolveDosName("PCBTEXT"), "PcbText");
  EXPECT_EQ(DirectoryScanCount(), before + 2);
}

// ruxtint writes its external files one after the other into one directory:
// the run's own writes keep the one read of that directory current.
TEST_F(DosNameTest, FilesThisRunPutsInPlaceNeedNoNewRead) {
  ForgetDirectoryScans();
  mkdir("OUT", 0777);
  dir_.Write("OUT/PCBTEXT.1", "old");
  for (const char* name : {"out\\pcbtext.1", "out\\pcbtext.2", "out\\pcbtext.3"}) {
    ExpectDosName(name);
  }
  const std::size_t before = DirectoryScanCount();
  for (const char* name : {"out\\pcbtext.1", "out\\pcbtext.2", "out\\pcbtext.3"}) {
    SCOPED_TRACE(name);
    std::optional<std::string> hostPath = ResolveDosName(name);
    ASSERT_TRUE(hostPath.has_value());
    ReplacementFile file;
    ASSERT_EQ(file.Create(*hostPath), 0);
    ASSERT_EQ(file.Write(reinterpret_cast<const unsigned char*>("new"), 3), 0);
    ASSERT_EQ(file.Commit(), 0);
  }
  // One read of "." for "out", one of "OUT" for the three files.
  EXPECT_EQ(DirectoryScanCount(), before + 2);
  // The answers still follow the directory: the new files in their case.
  EXPECT_EQ(ResolveDosName("OUT\\PCBTEXT.2"), "OUT/pcbtext.2");
  EXPECT_EQ(ResolveDosName("Out\\Pcbtext.3"), "OUT/pcbtext.3");
  EXPECT_EQ(ResolveDosName("out\\PCBTEXT.1"), "OUT/PCBTEXT.1");
  EXPECT_EQ(DirectoryScanCount(), before + 2);
  EXPECT_EQ(dir_.Read("OUT/PCBTEXT.1"), "new");
  EXPECT_EQ(dir_.Entries("OUT"), (std::set<std::string>{"PCBTEXT.1", "pcbtext.2", "pcbtext.3"}));
}

// Run as an unprivileged user (root reads any directory): a directory that
// can be searched but not read answers exact names, and for any other name
// the lookup cannot be completed, which is not a miss.
TEST_F(DosNameTest, AnUnreadableDirectoryIsAFailureNotAMiss) {
  constexpr uid_t Nobody = 65534;
  ASSERT_EQ(mkdir("locked", 0700), 0);
  dir_.Write("locked/EXACT", "");
  dir_.Write("locked/Pcbtext", "");
  if (geteuid() == 0) {
    ASSERT_EQ(chown(dir_.path().c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(chown("locked", Nobody, Nobody), 0);
  }
  ASSERT_EQ(chmod("locked", 0300), 0);
  const std::string locked = dir_.Join("locked");
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) std::_Exit(100);
        ForgetDirectoryScans();
        if (MapDosName(locked + "\\EXACT").outcome != MapOutcome::Mapped) std::_Exit(1);
        for (const char* name : {"\\PCBTEXT", "\\NOSUCH", "\\pcbtext\\deeper"}) {
          MappedName mapped = MapDosName(locked + name);
          if (mapped.outcome != MapOutcome::LookupFailed) std::_Exit(2);
          if (mapped.error != EACCES || mapped.failedAt != locked) std::_Exit(3);
          if (ResolveDosName(locked + name).has_value()) std::_Exit(4);
        }
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  chmod("locked", 0700);
}

}  // namespace
}  // namespace rux
