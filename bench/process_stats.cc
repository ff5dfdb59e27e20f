// Runs one command with its standard output on /dev/null and prints
// "WALL_NS MAX_RSS_KIB STATUS": its wall time from start to reaping, its
// peak resident set, and its exit code (128 + the signal when one ended it).
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr int ExecFailed = 127;
constexpr int SignalExitBase = 128;
constexpr std::int64_t NanosPerSecond = 1'000'000'000;

std::int64_t Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * NanosPerSecond + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: process_stats COMMAND [ARGUMENT...]\n");
    return 2;
  }
  const std::int64_t start = Now();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 1;
  }
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0) _exit(ExecFailed);
    execvp(argv[1], argv + 1);
    _exit(ExecFailed);
  }
  int status = 0;
  rusage usage = {};
  if (wait4(child, &status, 0, &usage) != child) {
    std::perror("wait4");
    return 1;
  }
  const std::int64_t wall = Now() - start;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : SignalExitBase + WTERMSIG(status);
  std::printf("%lld %ld %d\n", static_cast<long long>(wall), usage.ru_maxrss, code);
  return 0;
}
