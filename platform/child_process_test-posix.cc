#include "platform/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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

// Runs a child with its output on our standard error, which is sent to a
// file for the time of the call.
ChildRun RunCollecting(const std::string& program, const std::vector<std::string>& arguments) {
  ScratchDirectory dir;
  const int file = open(dir.Join("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int savedStderr = dup(STDERR_FILENO);
  dup2(file, STDERR_FILENO);
  close(file);
  ChildRun run{RunChild(program, arguments, ChildOutput::StandardError), ""};
  dup2(savedStderr, STDERR_FILENO);
  close(savedStderr);
  run.output = dir.Read("stderr");
  return run;
}

TEST(RunChildTest, ArgumentsPassUntouchedByAnyShell) {
  ChildRun run = RunCollecting("printf", {"%s|", "a b", "$HOME", "*", "';&\"", "`x`", ""});
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.output, "a b|$HOME|*|';&\"|`x`||");
}

TEST(RunChildTest, OutputAndErrorsGoToStandardErrorUnchanged) {
  ChildRun run = RunCollecting("sh", {"-c", "echo out; echo err >&2; printf 'x\\r\\ny'"});
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.output, "out\nerr\nx\r\ny");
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
  dir.Write("NOHASHBANG", "echo started\n");
  chmod(dir.Join("NOHASHBANG").c_str(), 0755);  // no shell runs it instead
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
      {dir.Join("NOHASHBANG"), 5},
      {"", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    ChildRun run = RunCollecting(c.program, {});
    EXPECT_EQ(run.result, c.expected);
    EXPECT_EQ(run.output, "");
  }
}

volatile std::sig_atomic_t taken[NSIG] = {};
void Count(int signal) { taken[signal] = taken[signal] + 1; }

// Installs a counting handler for the test's time and puts the default back.
class CountedSignal {
 public:
  explicit CountedSignal(int signal) : signal_(signal) {
    taken[signal] = 0;
    std::signal(signal, Count);
  }
  ~CountedSignal() { std::signal(signal_, SIG_DFL); }
  int Taken() const { return taken[signal_]; }
  void (*Handler() const)(int) {
    struct sigaction now = {};
    sigaction(signal_, nullptr, &now);
    return now.sa_handler;
  }

 private:
  int signal_;
};

TEST(RunChildTest, InterruptAndQuitReachTheChildAloneAndOurHandlersComeBack) {
  for (int signal : {SIGINT, SIGQUIT}) {
    SCOPED_TRACE(signal);
    ScratchDirectory dir;
    // In a process group of its own, as a program at its terminal, so that
    // a signal to the whole group, as from Ctrl-C, reaches no one else.
    const pid_t runner = fork();
    ASSERT_GE(runner, 0);
    if (runner == 0) {
      setpgid(0, 0);
      CountedSignal counted(signal);
      // The child dies of it (its handling is the default again); we do not see it.
      const std::string script = "kill -" + std::to_string(signal) + " 0; echo not reached";
      ChildRun run = RunCollecting("sh", {"-c", script});
      dir.Write("output", run.output);
      const bool ours = counted.Taken() == 0 && counted.Handler() == &Count;
      _exit(run.result == 0 && ours ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(runner, &status, 0), runner);
    ASSERT_TRUE(WIFEXITED(status)) << "the runner died of a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the signal reached the runner or its handler is gone";
    EXPECT_EQ(dir.Read("output").find("not reached"), std::string::npos) << dir.Read("output");
  }
}

TEST(RunChildTest, TerminationSignalsArePassedOnThenRaisedAgainAfterTheChild) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    CountedSignal counted(signal);
    // Sent to us alone: the child only ends because we pass it on; it would
    // otherwise print its line.
    const std::string script =
        "kill -" + std::to_string(signal) + " $PPID; sleep 5; echo not reached";
    ChildRun run = RunCollecting("sh", {"-c", script});
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.output.find("not reached"), std::string::npos) << run.output;
    EXPECT_EQ(counted.Taken(), 1);
    EXPECT_EQ(counted.Handler(), &Count);
  }
}

}  // namespace
}  // namespace rux
