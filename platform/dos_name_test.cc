#include "platform/dos_name.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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
      {std::string(100, 'x'), std::string(79, 'x')},
      {"d:pcbtext.txt", "@/PCBTEXT.TXT"},
      {"D:\\DATA\\file.txt", "@/Data/File.TXT"},
      {"d:/", "@"},
      {"D:" + std::string(100, 'y'), "@/" + std::string(77, 'y')},  // the cut counts the drive
      {"q:\\tmp", "/tmp"},                                          // no RUX_DRIVE_Q: the host root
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

TEST_F(DosNameTest, NamesThatNameNothing) {
  for (const char* dosName : {"", "...", "data\\....\\x", "D:...", "\\..."}) {
    SCOPED_TRACE(dosName);
    EXPECT_FALSE(ResolveDosName(dosName).has_value());
  }
}

}  // namespace
}  // namespace rux
