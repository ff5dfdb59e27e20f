#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/exit_codes.h"
#include "platform/host_file.h"

namespace rux {

namespace {

// What a child whose exec failed exits with; the parent learns the real
// reason through the status pipe.
constexpr int ExecFailedStatus = 127;
constexpr char TtyPath[] = "/dev/tty";

// The child being waited for, and the first stop signal passed on to it.
volatile std::sig_atomic_t runningChild = 0;
volatile std::sig_atomic_t passedOn = 0;

void PassOn(int signal) {
  const int savedErrno = errno;
  if (passedOn == 0) passedOn = signal;
  if (runningChild > 0) kill(static_cast<pid_t>(runningChild), signal);
  errno = savedErrno;
}

constexpr int IgnoredSignals[] = {SIGINT, SIGQUIT};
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

  // In the child before exec: every one of them at its default again (an
  // ignored signal would stay ignored across exec).
  static void DefaultsInChild() {
    for (int signal : IgnoredSignals) std::signal(signal, SIG_DFL);
    for (int signal : PassedSignals) std::signal(signal, SIG_DFL);
  }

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
  if (err == EACCES) return Number(RunError::AccessDenied);
  return DosError(err, FileOp::Open, program);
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

int Start(const std::string& program, const std::vector<std::string>& arguments, int outputFd,
          pid_t& child) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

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
    ChildSignals::DefaultsInChild();
    const int to = outputFd >= 0 ? outputFd : STDERR_FILENO;
    if (dup2(to, STDOUT_FILENO) >= 0 && dup2(to, STDERR_FILENO) >= 0) {
      execvp(program.c_str(), argv.data());
    }
    int err = errno;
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

  int childStatus;
  while (waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
  }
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
