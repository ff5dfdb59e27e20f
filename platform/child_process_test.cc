#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/scratch_directory.h"

namespace rux {
namespace {

struct ChildRun {
  int result;
  std::string output;
};

ChildRun RunCollecting(const std::string& program, const std::vector<std::string>& arguments) {
  ChildRun run{0, ""};
  run.result = RunChild(program, arguments, [&](std::string_view chunk) { run.output += chunk; });
  return run;
}

TEST(RunChildTest, ArgumentsPassUntouchedByAnyShell) {
  ChildRun run = RunCollecting("printf", {"%s|", "a b", "$HOME", "*", "';&\"", "`x`", ""});
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.output, "a b|$HOME|*|';&\"|`x`||");
}

TEST(RunChildTest, OutputAndErrorsAreCaptured) {
  ChildRun run = RunCollecting("sh", {"-c", "echo out; echo err >&2; echo more"});
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.output, "out\nerr\nmore\n");
}

TEST(RunChildTest, ExitCodeOfTheChildIsNotAFailure) {
  EXPECT_EQ(RunCollecting("sh", {"-c", "exit 3"}).result, 0);
  EXPECT_EQ(RunCollecting("false", {}).result, 0);
}

// Sets PATH for one test and puts the caller's back.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& value) {
    if (const char* old = std::getenv("PATH")) saved_ = old;
    setenv("PATH", value.c_str(), 1);
  }
  ~ScopedPath() {
    if (saved_) {
      setenv("PATH", saved_->c_str(), 1);
    } else {
      unsetenv("PATH");
    }
  }
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::optional<std::string> saved_;
};

TEST(RunChildTest, FailedStarts) {
  ScratchDirectory dir;
  dir.Write("NOEXEC", "#!/bin/sh\n");
  chmod(dir.Join("NOEXEC").c_str(), 0644);  // no execute bit: refused even for root
  // The search for a bare name sees only the empty directory below, not the
  // caller's PATH, which may hold a directory the caller cannot search.
  mkdir(dir.Join("EMPTY").c_str(), 0755);
  ScopedPath path(dir.Join("EMPTY"));
  struct {
    std::string program;
    int expected;
  } cases[] = {
      {"rux-no-such-program", 2},
      {dir.Join("MISSING"), 2},
      {dir.Join("NOEXEC"), 5},
      {"", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    ChildRun run = RunCollecting(c.program, {});
    EXPECT_EQ(run.result, c.expected);
    EXPECT_EQ(run.output, "");
  }
}

}  // namespace
}  // namespace rux
