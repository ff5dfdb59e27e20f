/*
 * Runs the path functions against tables of cases that each host supplies, then checks the
 * functions that depend on the current directory. Those last two tests move the whole process into
 * a scratch directory and go back to the saved one afterwards.
 */
#include "platform/host_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/host_path_test.h"
#include "platform/scratch_directory.h"

namespace rux {
namespace {

TEST(HostPathTest, AbsoluteOnlyFromTheRoot) {
  for (const AbsoluteCase& c : AbsoluteCases()) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IsAbsoluteHostPath(c.path), c.absolute);
  }
}

TEST(HostPathTest, JoinPutsOneSeparatorBetween) {
  for (const JoinCase& c : JoinCases()) {
    // One operand must be a std::string, since two C strings cannot be added.
    SCOPED_TRACE(std::string(c.directory) + " + " + c.name);
    EXPECT_EQ(JoinHostPath(c.directory, c.name), c.joined);
  }
}

TEST(HostPathTest, BaseNameIsTheLastComponent) {
  for (const BaseNameCase& c : BaseNameCases()) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(HostBaseName(c.path), c.base);
  }
}

TEST(HostPathTest, CurrentDirectoryIsWhereTheProcessStands) {
  const ScratchDirectory dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const std::optional<std::string> current = CurrentHostDirectory();
  // Going back comes before the assertions, as a failed ASSERT leaves the test at once.
  std::filesystem::current_path(before);
  ASSERT_TRUE(current.has_value());
  EXPECT_TRUE(IsAbsoluteHostPath(*current));
  // This compares the directories themselves, not their spelling, so a symbolic link in the
  // temporary path does no harm.
  EXPECT_TRUE(std::filesystem::equivalent(*current, dir.path()));
}

TEST(HostPathTest, FromRootStartsWhereTheRelativePathDoes) {
  const ScratchDirectory dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const std::optional<std::string> current = CurrentHostDirectory();
  ASSERT_TRUE(current.has_value());
  for (const FromRootCase& c : FromRootCases(*current)) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(HostPathFromRoot(c.path), c.fromRoot);
  }
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace rux
