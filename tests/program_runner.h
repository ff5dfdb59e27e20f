#pragma once

#include <sys/resource.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rux::test {

// A fresh directory under /tmp, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::string& path() const { return path_; }
  // The host path of `name` inside the directory.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // The names of the entries, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::string path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// One run of a built program.
struct ProgramRun {
  std::string binary;
  std::vector<std::string> arguments;
  std::string directory;  // the child's current directory
  // The child's whole environment is PATH=/usr/bin:/bin plus these
  // "NAME=value" entries; a PATH entry here replaces the default one.
  std::vector<std::string> environment;
  std::optional<rlim_t> fileSizeLimit;  // RLIMIT_FSIZE of the child
  // Standard output on a pseudo-terminal in raw mode instead of a pipe.
  bool outputOnTerminal = false;
  // When set, `signal` goes to the child once `signalWhen` first holds;
  // it is polled while the child runs.
  int signal = 0;
  std::function<bool()> signalWhen;
  // When set, the reading end of standard output is closed once `after`
  // bytes (at least 1) have arrived, as "| head -c N" does, and then `then`
  // runs, if given. The pipe holds one page.
  struct OutputClose {
    std::size_t after;
    std::function<void()> then;
  };
  std::optional<OutputClose> closeOutput;
};

struct RunResult {
  std::string output;  // every byte of standard output
  std::string errors;  // every byte of standard error
  int exitCode = -1;   // when the child exited
  int signal = 0;      // when a signal ended it
};

// Every file and directory below `root`, by its path relative to it, with
// its bytes ("<dir>" for a directory), in order of the paths.
std::vector<std::pair<std::string, std::string>> Tree(const std::string& root);

// The program that RUX_TEST_LAUNCHER in the test's own environment names,
// which starts another build's program in a binary's place (the windows
// stage's .exe under wine); nullptr when it is not set.
const char* ProgramLauncher();

// Runs the program to its end with standard input on /dev/null; through the
// launcher, when there is one, with the binary's path before the arguments.
RunResult RunProgram(const ProgramRun& run);

// A path of this machine as the programs under test write it in their
// messages: as it is, or, when RUX_TEST_DRIVE names a drive (the windows
// stage names Z:, where wine shows the root), on that drive with every "/"
// written as "\".
std::string ShownPath(const std::string& path);

// The bytes of `text` that a terminal acts on (those below 32 other than
// the CR and LF of line ends, and 127), each as "\xNN"; empty when none.
std::string RawControlBytes(const std::string& text);

}  // namespace rux::test
