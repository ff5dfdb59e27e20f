#include "platform/dos_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/host_file.h"
#include "platform/scratch_directory.h"

namespace rux {
namespace {

// Windows paths are DOS names: mapping only puts them in the host's form.
TEST(DosNameTest, NamesAreWindowsPathsInTheHostsForm) {
  struct {
    const char* dosName;
    const char* expected;
  } cases[] = {
      {"C:\\PCB\\PCBTEXT", "C:\\PCB\\PCBTEXT"},
      {"c:/pcb/pcbtext.txt", "c:\\pcb\\pcbtext.txt"},  // the file system's own case
      {"D:PCBTEXT", "D:PCBTEXT"},                      // the current directory of D:
      {"d:", "d:"},
      {"d:/", "d:\\"},
      {"\\PCB\\PCBTEXT", "\\PCB\\PCBTEXT"},  // the root of the current drive
      {"pcbtext.txt.", "pcbtext.txt"},       // "NAME." is "NAME"
      {"PCB.\\NEW.", "PCB\\NEW"},
      {"data\\\\file.txt", "data\\file.txt"},  // empty components are skipped
      {"//PCB//x", "\\PCB\\x"},
      {".\\x", ".\\x"},
      {"data\\..\\ab", "data\\..\\ab"},
      {"Gr\xc3\xb6\xc3\x9f"
       "e.txt",
       "Gr\xc3\xb6\xc3\x9f"
       "e.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dosName);
    EXPECT_EQ(ResolveDosName(c.dosName), c.expected);
  }
}

// Bytes that are not UTF-8 have no UTF-16 form: no Windows name holds them.
TEST(DosNameTest, NamesThatAreNotUtf8NameNothing) {
  for (const char* name : {"PCB\xff.TXT", "\xc3", "DIR\\\xed\xa0\x80"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(MapDosName(name).outcome, MapOutcome::Unnamed);
  }
}

// The current directory is a scratch one for these cases.
class DosNameInDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    std::filesystem::create_directory("Data");
    dir_.Write("Data/File.TXT", "contents");
  }
  void TearDown() override { std::filesystem::current_path(saved_); }

  ScratchDirectory dir_;
  std::filesystem::path saved_;
};

TEST_F(DosNameInDirectoryTest, AbsoluteHostPathIsTheFullWindowsPath) {
  const std::string here = std::filesystem::current_path().string();
  ASSERT_TRUE(here.size() > 3 && here[1] == ':' && here[2] == '\\') << here;
  struct {
    const char* dosName;
    std::optional<std::string> expected;  // "@" stands for the current directory
  } cases[] = {
      {"data\\file.txt", "@\\data\\file.txt"}, {"./DATA/../pcbtext.txt", "@\\pcbtext.txt"},
      {"nowhere\\new", "@\\nowhere\\new"},     {"C:/PCB/../PCB/PCBTEXT", "C:\\PCB\\PCBTEXT"},
      {"data\\...\\x", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dosName);
    std::optional<std::string> expected = c.expected;
    if (expected && expected->front() == '@') expected->replace(0, 1, here);
    EXPECT_EQ(AbsoluteHostPath(c.dosName), expected);
  }
}

// A name in any case finds the file, and no directory is read for it.
TEST_F(DosNameInDirectoryTest, TheFileSystemMatchesCaseItself) {
  const std::size_t before = DirectoryScanCount();
  for (const char* name : {"DATA\\FILE.TXT", "data/file.txt", "Data\\File.TXT"}) {
    SCOPED_TRACE(name);
    const std::optional<std::string> host = ResolveDosName(name);
    ASSERT_TRUE(host.has_value());
    EXPECT_TRUE(IsHostFile(*host));
    EXPECT_TRUE(SameHostFile(*host, "Data\\File.TXT"));
  }
  EXPECT_EQ(DirectoryScanCount(), before);
  EXPECT_EQ(UnsetDriveVariable("Q:\\PCB"), "") << "drive letters are real drives";
}

// The whole way from a UTF-8 name to a file that Windows shows by that name.
TEST_F(DosNameInDirectoryTest, Utf8NamesAreWindowsNames) {
  const std::string name =
      "Gr\xc3\xb6\xc3\x9f"
      "e.txt";
  const std::optional<std::string> host = ResolveDosName("data\\" + name);
  ASSERT_TRUE(host.has_value());
  ReplacementFile file;
  ASSERT_EQ(file.Create(*host), 0);
  ASSERT_EQ(file.Write(reinterpret_cast<const unsigned char*>("bytes"), 5), 0);
  ASSERT_EQ(file.Commit(), 0);
  EXPECT_TRUE(
      std::filesystem::is_regular_file(std::filesystem::path(u8"Data/Gr\u00f6\u00dfe.txt")));
  std::u8string found;
  for (const auto& entry : std::filesystem::directory_iterator("Data")) {
    if (entry.path().extension() == ".txt") found = entry.path().filename().u8string();
  }
  EXPECT_EQ(found, u8"Gr\u00f6\u00dfe.txt");
  int fd = -1;
  ASSERT_EQ(OpenHostSource(*ResolveDosName("DATA\\GR\xc3\x96\xc3\x9f"
                                           "E.TXT"),
                           fd),
            0)
      << "matched ignoring case beyond ASCII too";
  unsigned char buffer[8];
  EXPECT_EQ(ReadHost(fd, buffer, sizeof buffer).got, 5u);
  EXPECT_EQ(CloseHost(fd), 0);
}

}  // namespace
}  // namespace rux
