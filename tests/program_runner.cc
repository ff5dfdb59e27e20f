/*
 * Starts a program in a child process with a controlled environment, directory, signal state and
 * limits, and gathers its two output streams, exit code or ending signal. RunProgram prepares
 * arguments and pipes before the fork, StartChild finishes the setup and calls exec, and the
 * parent then polls both streams until they end before it waits for the child. Along the way it
 * can send a signal when a condition holds, or close standard output after a set number of bytes.
 * The remaining helpers make temporary directories, read and write files, and prepare text for
 * comparison.
 */
#include "tests/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace rux::test {

namespace {

constexpr const char* DefaultPath = "PATH=/usr/bin:/bin";
constexpr int PollIntervalMs = 5;
constexpr int ExecFailedCode = 127;
constexpr int OnePage = 4096;
constexpr const char* LauncherVariable = "RUX_TEST_LAUNCHER";
constexpr const char* DriveVariable = "RUX_TEST_DRIVE";

// Nothing is inherited from the test runner: the child sees only these entries, with a default
// PATH unless the caller brings one.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  bool ownPath = std::any_of(extra.begin(), extra.end(),
                             [](const std::string& e) { return e.rfind("PATH=", 0) == 0; });
  if (!ownPath) env.push_back(DefaultPath);
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The pointers borrow the strings' storage, so the strings must outlive them unchanged; execve
// needs the null at the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child after fork: only async-signal-safe calls until exec.
[[noreturn]] void StartChild(const ProgramRun& run, int outputFd, int errorFd, char** argv,
                             char** envp) {
  // A blocked signal would stay blocked across exec, and the signal a test sends might then never
  // arrive.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Every disposition at its default, whatever the test runner inherited (a
  // background job has SIGINT and SIGQUIT ignored).
  for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
  if (chdir(run.directory.c_str()) != 0) _exit(ExecFailedCode);
  // Programs ended by a signal leave no core file in the test's directory.
  struct rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  if (run.fileSizeLimit) {
    struct rlimit limit = {*run.fileSizeLimit, *run.fileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(ExecFailedCode);
  }
  int input = open("/dev/null", O_RDONLY);
  if (input < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(outputFd, STDOUT_FILENO) < 0 ||
      dup2(errorFd, STDERR_FILENO) < 0) {
    _exit(ExecFailedCode);
  }
  // execve searches no PATH, and a relative program path is resolved after the chdir above. If it
  // fails, the parent sees exit code 127.
  execve(argv[0], argv, envp);
  _exit(ExecFailedCode);
}

}  // namespace

TempDir::TempDir() {
  // mkdtemp writes the chosen name over the Xs, so this must be a writable array.
  char pattern[] = "/tmp/rux-test-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::pair<std::string, std::string>> Tree(const std::string& root) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string relative = std::filesystem::relative(entry.path(), root).string();
    // Whatever is not a regular file is entered as "<dir>", so empty directories count when two
    // trees are compared.
    files.emplace_back(relative, entry.is_regular_file() ? ReadFileBytes(entry.path()) : "<dir>");
  }
  std::sort(files.begin(), files.end());
  return files;
}

const char* ProgramLauncher() {
  const char* launcher = std::getenv(LauncherVariable);
  // An empty variable counts as unset, or the empty string would become the program to run.
  return launcher != nullptr && *launcher != 0 ? launcher : nullptr;
}

RunResult RunProgram(const ProgramRun& run) {
  // All strings and pointer arrays are built before the fork, since the child may not allocate,
  // and they live until the function returns.
  std::vector<std::string> args;
  if (const char* launcher = ProgramLauncher(); launcher != nullptr) args.push_back(launcher);
  args.push_back(run.binary);
  args.insert(args.end(), run.arguments.begin(), run.arguments.end());
  std::vector<std::string> env = ChildEnvironment(run.environment);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);

  // [0] is read here, [1] becomes the child's standard output.
  int pipeFds[2];
  if (run.outputOnTerminal) {
    struct termios raw;
    if (openpty(&pipeFds[0], &pipeFds[1], nullptr, nullptr, nullptr) != 0 ||
        tcgetattr(pipeFds[1], &raw) != 0) {
      throw std::runtime_error("openpty failed");
    }
    cfmakeraw(&raw);  // the bytes arrive as written, CR LF untouched
    tcsetattr(pipeFds[1], TCSANOW, &raw);
    // openpty takes no close-on-exec flag, so it is set afterwards.
    for (int fd : pipeFds) fcntl(fd, F_SETFD, FD_CLOEXEC);
  } else if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  // A small pipe makes a child that writes on block soon, instead of finishing into the buffer
  // before the reading end is closed.
  if (run.closeOutput && !run.outputOnTerminal) fcntl(pipeFds[1], F_SETPIPE_SZ, OnePage);
  int errorFds[2];
  if (pipe2(errorFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // dup2 onto standard output drops close-on-exec for that copy only.
  if (pid == 0) StartChild(run, pipeFds[1], errorFds[1], argv.data(), envp.data());
  // While the parent held a writing end, the streams would never report their end and the loop
  // below would not finish.
  close(pipeFds[1]);
  close(errorFds[1]);

  RunResult result;
  bool signalPending = run.signal != 0 && run.signalWhen;
  char chunk[4096];
  // [0] standard output, [1] standard error; -1 once ended.
  struct pollfd streams[2] = {{pipeFds[0], POLLIN, 0}, {errorFds[0], POLLIN, 0}};
  std::string* into[2] = {&result.output, &result.errors};
  while (streams[0].fd >= 0 || streams[1].fd >= 0) {
    // The child is not reaped until after the loop, so its pid cannot yet belong to another
    // process.
    if (signalPending && run.signalWhen()) {
      kill(pid, run.signal);
      signalPending = false;
    }
    // While a signal is pending, the wait is cut to 5 ms so that the condition is asked again even
    // if the child prints nothing; afterwards it lasts until a stream has something.
    int n = poll(streams, 2, signalPending ? PollIntervalMs : -1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) continue;
    for (int s = 0; s < 2; ++s) {
      if (streams[s].fd < 0 || streams[s].revents == 0) continue;
      std::size_t room = sizeof chunk;
      // Never reads past the closing point, so the subtraction cannot wrap. With a limit of 5000,
      // a full first read of 4096 leaves room for 904; with a limit of 0, the read takes nothing
      // and the stream closes at once.
      if (s == 0 && run.closeOutput)
        room = std::min(room, run.closeOutput->after - result.output.size());
      ssize_t got = read(streams[s].fd, chunk, room);
      if (got < 0 && errno == EINTR) continue;
      if (got > 0) into[s]->append(chunk, static_cast<std::size_t>(got));
      bool full = s == 0 && run.closeOutput && result.output.size() == run.closeOutput->after;
      if (got <= 0 || full) {  // a terminal's end shows as EIO
        close(streams[s].fd);
        streams[s].fd = -1;
      }
      // Called after the close, so the callback can count on the reading end being gone; the
      // stream is then out of the loop, so it runs once.
      if (full && run.closeOutput->then) run.closeOutput->then();
    }
  }

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

std::string ShownPath(const std::string& path) {
  const char* drive = std::getenv(DriveVariable);
  if (drive == nullptr || *drive == 0) return path;
  // With the drive "Z:", "/tmp/a" becomes "Z:\tmp\a"; without one the path stays as it is.
  std::string shown = drive + path;
  std::replace(shown.begin(), shown.end(), '/', '\\');
  return shown;
}

std::string RawControlBytes(const std::string& text) {
  std::string found;
  // As a signed char, bytes from 0x80 up would be negative and pass for control bytes. A tab gives
  // "\x09", while CR and LF are left out.
  for (unsigned char byte : text) {
    if ((byte < ' ' && byte != '\r' && byte != '\n') || byte == 0x7F) {
      char shown[8];
      std::snprintf(shown, sizeof shown, "\\x%02X", byte);
      found += shown;
    }
  }
  return found;
}

}  // namespace rux::test
