#include "platform/standard_streams.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace rux {
namespace {

// More than a pipe holds, so that writes come back short while the reader
// drains it; a descriptor that takes nothing is a plain false.
TEST(WriteWholeTest, WritesEverythingOrSaysItCouldNot) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
  const pid_t reader = fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    close(fds[1]);
    std::string got;
    char chunk[4096];
    for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;) got.append(chunk, n);
    _exit(got == bytes ? 0 : 1);
  }
  close(fds[0]);
  EXPECT_TRUE(WriteWhole(fds[1], bytes));
  close(fds[1]);
  int status = 0;
  ASSERT_EQ(waitpid(reader, &status, 0), reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_FALSE(WriteWhole(fds[1], "closed"));
  EXPECT_EQ(WriteAllOf(fds[1], "closed"), EBADF);
  EXPECT_TRUE(WriteWhole(fds[1], ""));
}

// The viewer takes a reader that has gone as the end: the write must say
// EPIPE, not end the process.
TEST(WriteWholeTest, AReaderGoneIsBrokenPipe) {
  EXPECT_EXIT(
      {
        signal(SIGPIPE, SIG_IGN);
        int fds[2];
        if (pipe(fds) != 0) _exit(2);
        close(fds[0]);
        _exit(WriteAllOf(fds[1], "page") == EPIPE ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(StandardStreamsTest, APipeIsNoTerminalAndHasNoWindow) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_FALSE(IsTerminal(fds[1]));
  const WindowSize size = TerminalWindowSize(fds[1]);
  EXPECT_EQ(size.width, 0);
  EXPECT_EQ(size.height, 0);
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace rux
