#include "common/converter_front_end.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/converter_front_end_test.h"
#include "platform/host_path.h"
#include "platform/host_variable.h"

namespace rux {
namespace {

// Records every candidate it is asked about; the names in `hits` exist, the
// lookup of those in `failing` cannot be completed.
struct RecordingTest {
  std::set<std::string> hits;
  std::set<std::string> failing;
  // In the order of the calls. A candidate that FindSource drops for its length never gets here,
  // which is how the table shows that it was skipped.
  std::vector<std::string> asked;

  CandidateTest AsTest() {
    // The function holds a pointer to this object, so the object must outlive it and stay where it
    // is.
    return [this](const std::string& candidate) {
      asked.push_back(candidate);
      CandidateResult result;
      // Looked up before `hits`, so a name in both sets fails.
      if (failing.count(candidate) != 0) {
        result.error = EACCES;
        result.failedAt = "/host";
      } else if (hits.count(candidate) != 0) {
        // The candidate is part of the path, so the result tells which one hit: "X.TXT" gives
        // "/host/X.TXT".
        result.hostPath = "/host/" + candidate;
      }
      return result;
    };
  }
};

// The last three fields have defaults, so rows without a failing lookup can leave them out.
struct SearchCase {
  const char* name;
  std::string argument;
  std::string pathList;
  std::set<std::string> hits;
  std::vector<std::string> expectedCandidates;
  // Also empty when a hit came after a failed lookup, as such a hit is not handed out.
  std::optional<std::string> expectedHostPath;
  std::set<std::string> failing = {};
  // The candidate that failed first; with both LOCKED and GONE failing, it is the one in LOCKED.
  std::optional<std::string> expectedFailure = std::nullopt;
  // Compared only in rows where a failure is expected.
  bool expectedDecisive = false;
};

TEST(FindSourceTest, TriesCandidatesInOrder) {
  // 249 characters and the 6 of "\X.TXT" make 255, the longest text that is still tried.
  const std::string longEntry(249, 'P');  // with "\X.TXT" exactly a full text
  // One character more makes 256. Its row lists that candidate as a hit, so trying it would change
  // the result.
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
      // A lookup that cannot be completed is never a miss.
      {"the argument as typed cannot be looked up: no PATH entry is tried",
       "X.TXT",
       "C:\\DOS",
       {"C:\\DOS\\X.TXT"},
       {"X.TXT"},
       std::nullopt,
       {"X.TXT"},
       "X.TXT",
       true},
      {"an unreadable entry before a hit: the hit is not taken",
       "X.TXT",
       "C:\\LOCKED;C:\\DOS;C:\\BIN",
       {"C:\\DOS\\X.TXT"},
       {"X.TXT", "C:\\LOCKED\\X.TXT", "C:\\DOS\\X.TXT"},
       std::nullopt,
       {"C:\\LOCKED\\X.TXT"},
       "C:\\LOCKED\\X.TXT",
       true},
      {"an unreadable entry and no hit: reported, not decisive",
       "X.TXT",
       "C:\\LOCKED;C:\\GONE;C:\\DOS",
       {},
       {"X.TXT", "C:\\LOCKED\\X.TXT", "C:\\GONE\\X.TXT", "C:\\DOS\\X.TXT"},
       std::nullopt,
       {"C:\\LOCKED\\X.TXT", "C:\\GONE\\X.TXT"},
       "C:\\LOCKED\\X.TXT",
       false},
      {"an unreadable entry after the hit is never asked",
       "X.TXT",
       "C:\\DOS;C:\\LOCKED",
       {"C:\\DOS\\X.TXT"},
       {"X.TXT", "C:\\DOS\\X.TXT"},
       "/host/C:\\DOS\\X.TXT",
       {"C:\\LOCKED\\X.TXT"}},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each row, so `asked` starts empty.
    RecordingTest test{c.hits, c.failing, {}};
    std::optional<SearchFailure> failure;
    std::optional<FoundSource> found = FindSource(c.argument, c.pathList, test.AsTest(), &failure);
    // Compares the whole list, so an extra lookup after the search should have ended fails as well
    // as a missing one.
    EXPECT_EQ(test.asked, c.expectedCandidates);
    // ASSERT, because the lines below read through both optionals and need them to agree; a
    // mismatch ends the test with this row.
    ASSERT_EQ(failure.has_value(), c.expectedFailure.has_value());
    if (failure) {
      EXPECT_EQ(failure->candidate, *c.expectedFailure);
      EXPECT_EQ(failure->decisive, c.expectedDecisive);
      EXPECT_EQ(failure->result.error, EACCES);
    }
    ASSERT_EQ(found.has_value(), c.expectedHostPath.has_value());
    if (found) {
      // The argument as typed, even when the file was found behind a PATH entry.
      EXPECT_EQ(found->argument, c.argument);
      EXPECT_EQ(found->hostPath, *c.expectedHostPath);
    }
  }
}

TEST(PathListTest, IsThePathValueCutToAText) {
  const char* saved = std::getenv("PATH");
  // Copied at once, since the pointer from getenv may no longer be valid after the variable is
  // changed.
  const std::string savedPath = saved ? saved : "";
  UnsetHostVariable("PATH");
  // An unset variable reads as an empty list, not as an error.
  EXPECT_EQ(PathListFromEnvironment(), "");
  // 300 characters are over the capacity, so the first 255 must come back.
  const std::string longPath(300, 'p');
  SetHostVariable("PATH", longPath);
  EXPECT_EQ(PathListFromEnvironment(), std::string(255, 'p'));
  SetHostVariable("PATH", "C:\\DOS;C:\\BIN");
  EXPECT_EQ(PathListFromEnvironment(), "C:\\DOS;C:\\BIN");
  // `saved` serves only as a sign that PATH was set; the value comes from the copy.
  if (saved) SetHostVariable("PATH", savedPath);
}

// The candidates are DOS names, whose separators either host takes; the
// host paths found are in the host's own form.
TEST_F(HostFileAtTest, FileIsAHitAndDirectoryIsNot) {
  MakeFile("X.TXT");
  ASSERT_TRUE(std::filesystem::create_directory(At("DIR.TXT")));
  // A typed name may be as long as a text: one of 80 is found, one of 256 is
  // not, though it is there.
  const std::string longName = At(std::string(80 - root_.size() - 1, 'L'));
  // MakeFile takes a name relative to root_, so the root and its separator are cut off.
  MakeFile(longName.substr(root_.size() + 1));
  ASSERT_EQ(longName.size(), 80u);
  // The 2 leaves room for a separator and "F": 80 and 174 make a directory of 254 characters, and
  // the file in it has 256.
  const std::string tooLongDirectory = longName + std::string(256 - 80 - 2, 'L');
  ASSERT_TRUE(std::filesystem::create_directory(tooLongDirectory));
  const std::string tooLong = JoinHostPath(tooLongDirectory, "F");
  MakeFile(tooLong.substr(root_.size() + 1));
  // Guards the row below: with a shorter path, the miss would not come from the length.
  ASSERT_EQ(tooLong.size(), 256u);
  struct {
    std::string candidate;
    std::optional<std::string> hostPath;
  } cases[] = {
      {At("X.TXT"), At("X.TXT")},
      {At("DIR.TXT"), std::nullopt},
      {At("MISSING.TXT"), std::nullopt},
      {root_ + "/NODIR/X.TXT", std::nullopt},
      {root_ + "/X.TXT/X.TXT", std::nullopt},  // a file on the way
      {longName, longName},
      {tooLong, std::nullopt},  // there, but its name does not fit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.candidate);
    CandidateResult result = HostFileAt(c.candidate);
    // Each miss here must be a plain one. A missing directory or a file on the way is no failed
    // lookup, which would keep FindSource from returning a later hit.
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.hostPath, c.hostPath);
  }
}

TEST_F(HostFileAtTest, DirectoryNamedByArgumentFallsThroughToPath) {
  ASSERT_TRUE(std::filesystem::create_directory(At("HERE")));
  // A directory with the name of the wanted file, so that the name exists but is no source.
  ASSERT_TRUE(std::filesystem::create_directory(At("HERE/X.TXT")));
  ASSERT_TRUE(std::filesystem::create_directory(At("BIN")));
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(At("HERE"));
  // With no PATH entries the directory is all there is, and the search finds nothing.
  EXPECT_EQ(FindSource("X.TXT", ""), std::nullopt);
  MakeFile("BIN/X.TXT");
  // The first entry leads to the same directory again, so it has to be passed over a second time
  // before BIN is reached.
  std::optional<FoundSource> found = FindSource("X.TXT", At("HERE") + ";" + At("BIN"));
  // Put back before the ASSERT, which would leave the function on failure and skip this.
  std::filesystem::current_path(saved);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->argument, "X.TXT");
  // The candidate was joined with a backslash, but the path found must have the host's own
  // separators.
  EXPECT_EQ(found->hostPath, JoinHostPath(At("BIN"), "X.TXT"));
}

}  // namespace
}  // namespace rux
