#include "platform/host_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scratch_directory.h"

namespace rux {
namespace {

TEST(HostPathTest, CurrentDirectoryIsWhereTheProcessStands) {
  const ScratchDirectory dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const std::optional<std::string> current = CurrentHostDirectory();
  std::filesystem::current_path(before);
  ASSERT_TRUE(current.has_value());
  EXPECT_TRUE(IsAbsoluteHostPath(*current));
  EXPECT_TRUE(std::filesystem::equivalent(*current, dir.path()));
}

}  // namespace
}  // namespace rux
