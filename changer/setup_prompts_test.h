#pragma once

// Test support: the setup prompts' fixture, which the shared cases and each
// host's own share.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "changer/console/scripted_device.h"
#include "platform/host_variable.h"
#include "platform/scratch_directory.h"

namespace rux {

namespace fs = std::filesystem;

constexpr int Columns = 80;
constexpr int Rows = 25;
constexpr std::uint8_t LightGreyOnBlack = 0x07;

// Made absolute while the current directory is still the one the run
// started in: each test moves into a scratch directory of its own.
inline const fs::path StandIn = fs::absolute(INTERPRETER_STAND_IN);

// Keeps every grid the console presents, so that output wiped later can
// still be checked.
class RecordingDevice : public ScriptedDevice {
 public:
  void Present(const ScreenGrid& grid) override {
    ScriptedDevice::Present(grid);
    grids.push_back(grid);
  }
  std::vector<ScreenGrid> grids;
};

inline void Touch(const fs::path& path) { std::ofstream(path, std::ios::binary) << "x"; }

// Restores an environment variable as the test found it.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) value_ = value;
  }
  ~SavedVariable() {
    if (value_)
      SetHostVariable(name_, *value_);
    else
      UnsetHostVariable(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> value_;
};

// Each test runs in a fresh directory of its own, with its own COMSPEC.
class SetupPromptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    dir_ = scratch_.path();
    previous_ = fs::current_path();
    fs::current_path(dir_);
    UnsetHostVariable("COMSPEC");
  }
  void TearDown() override {
    UnsetHostVariable("RUX_DRIVE_C");
    fs::current_path(previous_);
  }

  // A stand-in interpreter: logs each call as "call N" and its arguments,
  // one per line in brackets, then prints two LF-ended lines.
  fs::path MakeFakeInterpreter(const std::string& name = "fakecmd") {
    fs::path program = dir_ / name;
    fs::copy_file(StandIn, program, fs::copy_options::overwrite_existing);
    return program;
  }

  static std::vector<std::vector<std::string>> Calls(const fs::path& script) {
    std::vector<std::vector<std::string>> calls;
    std::ifstream log(script.string() + ".log", std::ios::binary);
    std::string line;
    while (std::getline(log, line)) {
      if (line.rfind("call ", 0) == 0)
        calls.emplace_back();
      else
        calls.back().push_back(line.substr(1, line.size() - 2));
    }
    return calls;
  }

  Console MakeConsole(std::uint8_t startAttribute = LightGreyOnBlack) {
    return Console(device_, Columns, Rows, startAttribute, [] { throw BreakTaken{}; });
  }

  ScratchDirectory scratch_;
  fs::path dir_;
  fs::path previous_;
  RecordingDevice device_;
  SavedVariable savedComspec_{"COMSPEC"};
  SavedVariable savedDrive_{"RUX_DRIVE_X"};
};

// Why a prompt asks again: one line on row 7 that stays while the next
// answer is typed and goes with it.
struct ReasonCase {
  const char* name;
  bool location;  // the location prompt, else the external-path one
  std::string answer;
  std::string reason;  // "%s" stands for the missing interpreter
  bool interpreterMissing = false;
};

inline void PrintTo(const ReasonCase& test, std::ostream* out) { *out << test.name; }

class RepeatedPromptReason : public SetupPromptsTest,
                             public ::testing::WithParamInterface<ReasonCase> {};

// Spellings of the directory "ext" in `dir` that only this host has (a
// link to it on POSIX, Windows' other forms of its path), made as needed.
std::vector<std::string> HostSpellingsOfExt(const fs::path& dir);

}  // namespace rux
