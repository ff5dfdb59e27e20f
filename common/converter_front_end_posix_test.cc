#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/converter_front_end.h"
#include "common/converter_front_end_test.h"
#include "platform/host_variable.h"

// A POSIX host knows its drives by RUX_DRIVE_X and finds a name in any case
// by its directory's entries.

namespace rux {
namespace {

TEST_F(HostFileAtTest, NameInAnotherCaseIsTheNameOnDisk) {
  MakeFile("X.TXT");
  CandidateResult result = HostFileAt(root_ + "/x.txt");
  EXPECT_EQ(result.error, 0);
  EXPECT_EQ(result.hostPath, root_ + "/X.TXT");
}

TEST_F(HostFileAtTest, DriveEntryFindsTheFileAtThatDrivesRoot) {
  MakeFile("X.TXT");
  SetHostVariable("RUX_DRIVE_D", root_);
  std::optional<FoundSource> found = FindSource("X.TXT", "D:");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(std::filesystem::canonical(found->hostPath),
            std::filesystem::canonical(root_ + "/X.TXT"));
}

}  // namespace
}  // namespace rux
