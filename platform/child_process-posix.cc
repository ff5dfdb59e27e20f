#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "platform/exit_codes.h"
#include "platform/host_file.h"

namespace rux {

namespace {

// What a child whose exec failed exits with; the parent learns the real
// reason through the status pipe.
constexpr int ExecFailedStatus = 127;
constexpr char TtyPath[] = "/dev/tty";
// Where a bare name is looked for when PATH is not set.
constexpr char DefaultSearchPath[] = "/bin:/usr/bin";

// The signal handling that the program found at its start, taken before main
// and so before any handler of ours: what a child gets back before exec,
// so that a caller's nohup or blocked signals still hold for it.
struct StartSignals {
  StartSignals() noexcept {
    sigprocmask(SIG_SETMASK, nullptr, &mask);
    for (int signal = 1; signal < NSIG; ++signal) {
      struct sigaction action = {};
      ignored[signal] = sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
    }
  }
  // In the child before exec: only calls that are safe after fork.
  void PutBack() const {
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) {
      if (signal == SIGKILL || signal == SIGSTOP) continue;
      action.sa_handler = ignored[signal] ? SIG_IGN : SIG_DFL;
      sigaction(signal, &action, nullptr);
    }
    sigprocmask(SIG_SETMASK, &mask, nullptr);
  }
  sigset_t mask = {};
  bool ignored[NSIG] = {};
};
const StartSignals startSignals;

// The child being waited for, and the first stop signal passed on to it.
volatile std::sig_atomic_t runningChild = 0;
volatile std::sig_atomic_t passedOn = 0;

void PassOn(int signal) {
  const int savedErrno = errno;
  if (passedOn == 0) passedOn = signal;
  if (runningChild > 0) kill(static_cast<pid_t>(runningChild), signal);
  errno = savedErrno;
}

// SIGTSTP too: Ctrl-Z stops the child alone, and this program follows it
// once it has seen the stop (StopWithChild), so that nothing of the stop is
// left to act on when the child has ended.
constexpr int IgnoredSignals[] = {SIGINT, SIGQUIT, SIGTSTP};
constexpr int PassedSignals[] = {SIGTERM, SIGHUP};

// The parent's signal handling for the time of one child; the destructor
// puts back what was in force before.
class ChildSignals {
 public:
  ChildSignals() {
    passedOn = 0;
    runningChild = 0;
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction pass = {};
    pass.sa_handler = PassOn;
    sigemptyset(&pass.sa_mask);
    std::size_t slot = 0;
    for (int signal : IgnoredSignals) sigaction(signal, &ignore, &saved_[slot++]);
    for (int signal : PassedSignals) sigaction(signal, &pass, &saved_[slot++]);
  }
  ~ChildSignals() {
    runningChild = 0;
    std::size_t slot = 0;
    for (int signal : IgnoredSignals) sigaction(signal, &saved_[slot++], nullptr);
    for (int signal : PassedSignals) sigaction(signal, &saved_[slot++], nullptr);
  }
  ChildSignals(const ChildSignals&) = delete;
  ChildSignals& operator=(const ChildSignals&) = delete;

 private:
  struct sigaction saved_[std::size(IgnoredSignals) + std::size(PassedSignals)] = {};
};

ssize_t ReadRetrying(int fd, void* buffer, std::size_t size) {
  ssize_t n;
  do {
    n = read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

int StartError(int err, const std::string& program) {
  if (err == ENOENT) return Number(RunError::FileNotFound);
  // ENOEXEC: a file the system cannot execute, such as a script without
  // "#!", which no shell is asked to run instead.
  if (err == EACCES || err == ENOEXEC) return Number(RunError::AccessDenied);
  return DosError(err, FileOp::Open, program);
}

// Where `program` may be started: the path itself when it holds a "/", else
// the name in each absolute entry of PATH, in order. A relative entry (the
// empty one among them) would run whatever stands in the current directory.
std::vector<std::string> Candidates(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return {program};
  const char* variable = std::getenv("PATH");
  std::string_view path = variable != nullptr ? variable : DefaultSearchPath;
  std::vector<std::string> candidates;
  while (true) {
    const std::size_t colon = path.find(':');
    const std::string_view entry = path.substr(0, colon);
    if (!entry.empty() && entry.front() == '/') {
      candidates.push_back(std::string(entry) + (entry.back() == '/' ? "" : "/") + program);
    }
    if (colon == std::string_view::npos) break;
    path.remove_prefix(colon + 1);
  }
  return candidates;
}

// In the child: execs the first candidate that starts, as execvp would but
// without its shell for files it cannot execute. Returns the errno of the
// failure: EACCES when any candidate was refused, else the last one's.
int ExecFirst(const std::vector<std::string>& candidates, char* const* argv) {
  int err = ENOENT;
  bool refused = false;
  for (const std::string& candidate : candidates) {
    execv(candidate.c_str(), argv);
    err = errno;
    if (err == EACCES) {
      refused = true;
    } else if (err != ENOENT && err != ENOTDIR && err != ESTALE && err != ELOOP &&
               err != ENAMETOOLONG) {
      return err;
    }
  }
  return refused ? EACCES : err;
}

int OpenOutput(ChildOutput output) {
  if (output == ChildOutput::Terminal) {
    int fd;
    do {
      fd = open(TtyPath, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) return fd;
  }
  return -1;  // our standard error
}

// The child has stopped (Ctrl-Z at the terminal): the shell gets the
// terminal back in `modes`, the ones found when the child started, and this
// program stops too. Once resumed it wakes the child, whose time goes on.
void StopWithChild(pid_t child, int terminal, const termios* modes) {
  if (modes != nullptr) {
    while (tcsetattr(terminal, TCSADRAIN, modes) != 0 && errno == EINTR) {
    }
  }
  struct sigaction ignored = {};
  struct sigaction stop = {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ignored);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigset_t before;
  sigprocmask(SIG_UNBLOCK, &set, &before);
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &ignored, nullptr);
  kill(child, SIGCONT);
}

// Waits until the child has ended, stopping along with it as often as it stops.
void WaitForEnd(pid_t child, int terminal) {
  termios modes = {};
  const bool haveModes = terminal >= 0 && tcgetattr(terminal, &modes) == 0;
  int childStatus = 0;
  for (;;) {
    if (waitpid(child, &childStatus, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (!WIFSTOPPED(childStatus)) return;
    StopWithChild(child, terminal, haveModes ? &modes : nullptr);
  }
}

int Start(const std::string& program, const std::vector<std::string>& arguments, int outputFd,
          pid_t& child) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const std::vector<std::string> candidates = Candidates(program);

  // The status pipe closes unread when exec succeeds; otherwise the child
  // sends its errno through it.
  int status[2];
  if (pipe2(status, O_CLOEXEC) != 0) return StartError(errno, program);
  child = fork();
  if (child < 0) {
    const int err = errno;
    close(status[0]);
    close(status[1]);
    return StartError(err, program);
  }
  if (child == 0) {
    startSignals.PutBack();
    const int to = outputFd >= 0 ? outputFd : STDERR_FILENO;
    int err;
    if (dup2(to, STDOUT_FILENO) >= 0 && dup2(to, STDERR_FILENO) >= 0) {
      err = ExecFirst(candidates, argv.data());
    } else {
      err = errno;
    }
    ssize_t ignored = write(status[1], &err, sizeof err);
    (void)ignored;
    _exit(ExecFailedStatus);
  }
  runningChild = child;
  // A stop signal that came between fork and here has not reached the child.
  if (passedOn != 0) kill(child, passedOn);

  close(status[1]);
  int execError = 0;
  const bool execFailed = ReadRetrying(status[0], &execError, sizeof execError) ==
                          static_cast<ssize_t>(sizeof execError);
  close(status[0]);

  WaitForEnd(child, outputFd);
  return execFailed ? StartError(execError, program) : 0;
}

}  // namespace

int RunChild(const std::string& program, const std::vector<std::string>& arguments,
             ChildOutput output) {
  int result;
  int signal;
  {
    ChildSignals scope;
    const int outputFd = OpenOutput(output);
    pid_t child = -1;
    result = Start(program, arguments, outputFd, child);
    if (outputFd >= 0) close(outputFd);
    signal = passedOn;
  }
  if (signal != 0) raise(signal);
  return result;
}

}  // namespace rux
