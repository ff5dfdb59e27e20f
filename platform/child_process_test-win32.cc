#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/host_file.h"
#include "platform/scratch_directory.h"
#include "platform/wide_text-win32.h"

namespace rux {
namespace {

// The command interpreter, as the changer finds it.
std::string Comspec() {
  const char* comspec = std::getenv("COMSPEC");
  return comspec != nullptr ? comspec : "C:\\Windows\\System32\\cmd.exe";
}

// The path in the form cmd.exe reads, which takes "/" for a switch.
std::string Backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

struct ChildRun {
  int result;
  std::string output;
};

// Runs a child with its output on our standard error, which is a file for
// the time of the call.
ChildRun RunCollecting(const std::string& program, const std::vector<std::string>& arguments) {
  ScratchDirectory dir;
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  const HANDLE file = CreateFileW(WideFromUtf8(dir.Join("stderr")).value_or(L"").c_str(),
                                  GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  const HANDLE saved = GetStdHandle(STD_ERROR_HANDLE);
  SetStdHandle(STD_ERROR_HANDLE, file);
  ChildRun run{RunChild(program, arguments, ChildOutput::StandardError), ""};
  SetStdHandle(STD_ERROR_HANDLE, saved);
  CloseHandle(file);
  run.output = dir.Read("stderr");
  return run;
}

TEST(RunChildTest, OutputGoesToStandardErrorUnchanged) {
  const ChildRun run = RunCollecting(Comspec(), {"/C", "echo", "out"});
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.output, "out\r\n");
}

TEST(RunChildTest, ExitCodeOfTheChildIsNotAFailure) {
  EXPECT_EQ(RunCollecting(Comspec(), {"/C", "exit", "3"}).result, 0);
}

// The changer's own use: cmd.exe makes a directory whose name has spaces
// and letters beyond ASCII, and the call returns once it is there.
TEST(RunChildTest, TheInterpreterMakesADirectory) {
  ScratchDirectory dir;
  for (const char* name : {"PCB", "PCB DATA",
                           "Gr\xc3\xb6\xc3\x9f"
                           "e dir"}) {
    SCOPED_TRACE(name);
    const std::string path = Backslashed(dir.Join(name));
    const ChildRun run = RunCollecting(Comspec(), {"/C", "md", path});
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(IsHostDirectory(path));
  }
}

TEST(RunChildTest, FailedStarts) {
  ScratchDirectory dir;
  dir.Write("TEXT.EXE", "not a program\r\n");
  std::filesystem::create_directory(dir.Join("DIR.EXE"));
  struct {
    std::string program;
    int expected;
  } cases[] = {
      {"rux-no-such-program", 2},
      {Backslashed(dir.Join("MISSING.EXE")), 2},
      {Backslashed(dir.Join("DIR.EXE")), 2},
      {Backslashed(dir.Join("TEXT.EXE")), 5},
      {"", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const ChildRun run = RunCollecting(c.program, {});
    EXPECT_EQ(run.result, c.expected);
    EXPECT_EQ(run.output, "");
  }
}

// A bare name is found in PATH, with the extension Windows adds.
TEST(RunChildTest, ABareNameIsFoundInPath) {
  EXPECT_EQ(RunCollecting("cmd", {"/C", "echo", "found"}).output, "found\r\n");
}

}  // namespace
}  // namespace rux
