/*
 * Runs a table of DOS names through MapDosName and ResolveDosName and checks that both agree on
 * whether a name maps. The fixture makes a scratch directory current, so relative names meet only
 * the file it wrote there.
 */
#include "platform/dos_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/scratch_directory.h"

namespace rux {
namespace {

// From a scratch directory that holds a file of the longest name.
class DosNameOutcomeTest : public testing::Test {
 protected:
  void SetUp() override {
    // Saved before the change, because TearDown must leave the scratch directory before dir_ is
    // destroyed.
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    dir_.Write(std::string(79, 'x'), "");
  }
  void TearDown() override { std::filesystem::current_path(saved_); }

  ScratchDirectory dir_;
  std::filesystem::path saved_;
};

TEST_F(DosNameOutcomeTest, NamesThatNameNothing) {
  struct {
    std::string dosName;
    MapOutcome outcome;
  } cases[] = {
      {"", MapOutcome::Unnamed},
      {"...", MapOutcome::Unnamed},
      {"data\\....\\x", MapOutcome::Unnamed},
      {"D:...", MapOutcome::Unnamed},
      {"\\...", MapOutcome::Unnamed},
      {std::string(79, 'X'), MapOutcome::Mapped},
      {std::string(80, 'x'), MapOutcome::TooLong},  // never cut to the 79 that exist
      {"D:" + std::string(77, 'x'), MapOutcome::Mapped},
      {"D:" + std::string(78, 'x'), MapOutcome::TooLong},  // the drive counts
      {std::string(80, '.'), MapOutcome::TooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dosName);
    MappedName mapped = MapDosName(c.dosName);
    EXPECT_EQ(mapped.outcome, c.outcome);
    // Only a Mapped outcome yields a path: 79 characters give a value, 80 give none.
    EXPECT_EQ(ResolveDosName(c.dosName).has_value(), c.outcome == MapOutcome::Mapped);
  }
  // The refused name still comes back whole in hostPath.
  EXPECT_EQ(MapDosName(std::string(80, 'x')).hostPath, std::string(80, 'x'));
}

}  // namespace
}  // namespace rux
