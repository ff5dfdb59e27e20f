#include "common/converter_front_end.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace rux {
namespace {

// Records every candidate it is asked about; the names in `hits` exist.
struct RecordingTest {
  std::set<std::string> hits;
  std::vector<std::string> asked;

  CandidateTest AsTest() {
    return [this](const std::string& candidate) -> std::optional<std::string> {
      asked.push_back(candidate);
      if (hits.count(candidate) == 0) return std::nullopt;
      return "/host/" + candidate;
    };
  }
};

struct SearchCase {
  const char* name;
  std::string argument;
  std::string pathList;
  std::set<std::string> hits;
  std::vector<std::string> expectedCandidates;
  std::optional<std::string> expectedHostPath;
};

TEST(FindSourceTest, TriesCandidatesInOrder) {
  const std::string longEntry(249, 'P');  // with "\X.TXT" exactly a full text
  const std::string tooLongEntry(250, 'P');
  const std::vector<SearchCase> cases = {
      {"two entries, one ending in a backslash",
       "X.TXT",
       "C:\\DOS;C:\\BIN\\",
       {},
       {"X.TXT", "C:\\DOS\\X.TXT", "C:\\BIN\\X.TXT"},
       std::nullopt},
      {"a drive entry names that drive's current directory",
       "X.TXT",
       "D:",
       {},
       {"X.TXT", "D:X.TXT"},
       std::nullopt},
      {"a leading semicolon is the root",
       "X.TXT",
       ";C:\\DOS",
       {},
       {"X.TXT", "\\X.TXT", "C:\\DOS\\X.TXT"},
       std::nullopt},
      {"two semicolons in a row are the root",
       "X.TXT",
       "A;;B",
       {},
       {"X.TXT", "A\\X.TXT", "\\X.TXT", "B\\X.TXT"},
       std::nullopt},
      {"a trailing semicolon adds nothing",
       "X.TXT",
       "C:\\DOS;",
       {},
       {"X.TXT", "C:\\DOS\\X.TXT"},
       std::nullopt},
      {"an empty list tries the argument alone", "X.TXT", "", {}, {"X.TXT"}, std::nullopt},
      {"entries and arguments are used as they stand",
       "sub\\x.txt",
       " c:\\dos ",
       {},
       {"sub\\x.txt", " c:\\dos \\sub\\x.txt"},
       std::nullopt},
      {"the argument itself wins",
       "X.TXT",
       "C:\\DOS",
       {"X.TXT", "C:\\DOS\\X.TXT"},
       {"X.TXT"},
       "/host/X.TXT"},
      {"the search stops at the first hit",
       "X.TXT",
       "C:\\DOS;C:\\BIN;C:\\UTIL",
       {"C:\\BIN\\X.TXT", "C:\\UTIL\\X.TXT"},
       {"X.TXT", "C:\\DOS\\X.TXT", "C:\\BIN\\X.TXT"},
       "/host/C:\\BIN\\X.TXT"},
      {"a candidate of a full text is tried",
       "X.TXT",
       longEntry,
       {},
       {"X.TXT", longEntry + "\\X.TXT"},
       std::nullopt},
      {"a candidate longer than a text is no hit",
       "X.TXT",
       tooLongEntry + ";C:\\DOS",
       {tooLongEntry + "\\X.TXT"},
       {"X.TXT", "C:\\DOS\\X.TXT"},
       std::nullopt},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingTest test{c.hits, {}};
    std::optional<FoundSource> found = FindSource(c.argument, c.pathList, test.AsTest());
    EXPECT_EQ(test.asked, c.expectedCandidates);
    ASSERT_EQ(found.has_value(), c.expectedHostPath.has_value());
    if (found) {
      EXPECT_EQ(found->argument, c.argument);
      EXPECT_EQ(found->hostPath, *c.expectedHostPath);
    }
  }
}

TEST(PathListTest, IsThePathValueCutToAText) {
  const char* saved = std::getenv("PATH");
  const std::string savedPath = saved ? saved : "";
  unsetenv("PATH");
  EXPECT_EQ(PathListFromEnvironment(), "");
  const std::string longPath(300, 'p');
  setenv("PATH", longPath.c_str(), 1);
  EXPECT_EQ(PathListFromEnvironment(), std::string(255, 'p'));
  setenv("PATH", "C:\\DOS;C:\\BIN", 1);
  EXPECT_EQ(PathListFromEnvironment(), "C:\\DOS;C:\\BIN");
  if (saved) setenv("PATH", savedPath.c_str(), 1);
}

class HostFileAtTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/rux-front-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::filesystem::remove_all(root_);
    unsetenv("RUX_DRIVE_D");
  }
  void MakeFile(const std::string& name) { std::ofstream(root_ + "/" + name) << "x"; }
  std::string root_;
};

TEST_F(HostFileAtTest, FileIsAHitAndDirectoryIsNot) {
  MakeFile("X.TXT");
  ASSERT_EQ(mkdir((root_ + "/DIR.TXT").c_str(), 0755), 0);
  EXPECT_EQ(HostFileAt(root_ + "/X.TXT"), root_ + "/X.TXT");
  EXPECT_EQ(HostFileAt(root_ + "/DIR.TXT"), std::nullopt);
  EXPECT_EQ(HostFileAt(root_ + "/MISSING.TXT"), std::nullopt);
  EXPECT_EQ(HostFileAt(root_ + "/NODIR/X.TXT"), std::nullopt);
}

TEST_F(HostFileAtTest, DirectoryNamedByArgumentFallsThroughToPath) {
  ASSERT_EQ(mkdir((root_ + "/HERE").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((root_ + "/HERE/X.TXT").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((root_ + "/BIN").c_str(), 0755), 0);
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(root_ + "/HERE");
  EXPECT_EQ(FindSource("X.TXT", ""), std::nullopt);
  MakeFile("BIN/X.TXT");
  std::optional<FoundSource> found = FindSource("X.TXT", root_ + "/HERE;" + root_ + "/BIN");
  std::filesystem::current_path(saved);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->argument, "X.TXT");
  EXPECT_EQ(found->hostPath, root_ + "/BIN/X.TXT");
}

TEST_F(HostFileAtTest, DriveEntryFindsTheFileAtThatDrivesRoot) {
  MakeFile("X.TXT");
  setenv("RUX_DRIVE_D", root_.c_str(), 1);
  std::optional<FoundSource> found = FindSource("X.TXT", "D:");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(std::filesystem::canonical(found->hostPath),
            std::filesystem::canonical(root_ + "/X.TXT"));
}

}  // namespace
}  // namespace rux
