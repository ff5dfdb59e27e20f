#include "platform/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host_file.h"

namespace rux {

namespace {

constexpr int FileNotFound = 2;
constexpr int AccessDenied = 5;
// What a child whose exec failed exits with; the parent learns the real
// reason through the status pipe.
constexpr int ExecFailedStatus = 127;
constexpr std::size_t OutputChunk = 4096;

ssize_t ReadRetrying(int fd, void* buffer, std::size_t size) {
  ssize_t n;
  do {
    n = read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

int StartError(int err, const std::string& program) {
  if (err == ENOENT) return FileNotFound;
  if (err == EACCES) return AccessDenied;
  return DosError(err, FileOp::Open, program);
}

void CloseBoth(int fds[2]) {
  close(fds[0]);
  close(fds[1]);
}

}  // namespace

int RunChild(const std::string& program, const std::vector<std::string>& arguments,
             const std::function<void(std::string_view)>& onOutput) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // The status pipe closes unread when exec succeeds; otherwise the child
  // sends its errno through it.
  int status[2];
  int output[2];
  if (pipe2(status, O_CLOEXEC) != 0) return StartError(errno, program);
  if (pipe2(output, O_CLOEXEC) != 0) {
    int err = errno;
    CloseBoth(status);
    return StartError(err, program);
  }

  pid_t child = fork();
  if (child < 0) {
    int err = errno;
    CloseBoth(status);
    CloseBoth(output);
    return StartError(err, program);
  }
  if (child == 0) {
    if (dup2(output[1], STDOUT_FILENO) >= 0 && dup2(output[1], STDERR_FILENO) >= 0) {
      execvp(program.c_str(), argv.data());
    }
    int err = errno;
    ssize_t ignored = write(status[1], &err, sizeof err);
    (void)ignored;
    _exit(ExecFailedStatus);
  }

  close(status[1]);
  close(output[1]);
  int execError = 0;
  bool execFailed = ReadRetrying(status[0], &execError, sizeof execError) ==
                    static_cast<ssize_t>(sizeof execError);
  close(status[0]);

  char chunk[OutputChunk];
  ssize_t got;
  while ((got = ReadRetrying(output[0], chunk, sizeof chunk)) > 0) {
    onOutput(std::string_view(chunk, static_cast<std::size_t>(got)));
  }
  close(output[0]);

  int childStatus;
  while (waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
  }
  return execFailed ? StartError(execError, program) : 0;
}

}  // namespace rux
