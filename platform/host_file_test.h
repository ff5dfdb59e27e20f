#pragma once

// Test support: the file layer's fixture, shared by the cases of every host
// and those of one host alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/host_file.h"
#include "platform/scratch_directory.h"

namespace rux {

// What makes a file read-only on this host, and tells one, for the cases
// that every host shares.
void MakeReadOnly(const std::string& path);
bool IsReadOnly(const std::string& path);

class HostFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("FILE", "old contents");
    std::filesystem::create_directory(dir_.Join("SUB"));
  }
  // Creates `name` anew with `bytes` and commits; returns the first error.
  int Replace(const std::string& name, const std::string& bytes) {
    ReplacementFile file;
    int error = file.Create(dir_.Join(name));
    if (error == 0) error = file.Write(Bytes(bytes), bytes.size());
    if (error == 0) error = file.Commit();
    return error;
  }
  static const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
  }

  ScratchDirectory dir_;
};

}  // namespace rux
