#pragma once

// Test support: the fixture of the lookups on disk, shared by the cases of
// every host and those of one host alone.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "platform/host_path.h"
#include "platform/host_variable.h"
#include "platform/scratch_directory.h"

namespace rux {

class HostFileAtTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    root_ = scratch_.path();
  }
  void TearDown() override { UnsetHostVariable("RUX_DRIVE_D"); }
  void MakeFile(const std::string& name) {
    std::ofstream(scratch_.Join(name), std::ios::binary) << "x";
  }
  // `name` in the scratch directory, in the host's form.
  std::string At(std::string_view name) const { return JoinHostPath(root_, name); }
  ScratchDirectory scratch_;
  std::string root_;
};

}  // namespace rux
