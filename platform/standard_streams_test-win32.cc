#include "platform/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/scratch_directory.h"

namespace rux {
namespace {

// More than a pipe holds, so that writes come back short while the reader
// drains it; a descriptor that takes nothing is a plain false.
TEST(WriteWholeTest, WritesEverythingOrSaysItCouldNot) {
  int fds[2];
  ASSERT_EQ(_pipe(fds, 4096, _O_BINARY), 0);
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
  std::string got;
  std::thread reader([&] {
    char chunk[4096];
    for (int n; (n = _read(fds[0], chunk, sizeof chunk)) > 0;) got.append(chunk, n);
  });
  EXPECT_TRUE(WriteWhole(fds[1], bytes));
  _close(fds[1]);
  reader.join();
  _close(fds[0]);
  EXPECT_EQ(got, bytes);
  EXPECT_FALSE(WriteWhole(fds[1], "closed"));
  EXPECT_EQ(WriteAllOf(fds[1], "closed"), EBADF);
  EXPECT_TRUE(WriteWhole(fds[1], ""));
}

// The viewer takes a reader that has gone as the end: the write says
// EPIPE.
TEST(WriteWholeTest, AReaderGoneIsBrokenPipe) {
  int fds[2];
  ASSERT_EQ(_pipe(fds, 4096, _O_BINARY), 0);
  _close(fds[0]);
  EXPECT_EQ(WriteAllOf(fds[1], "page"), EPIPE);
  _close(fds[1]);
}

// Only a console is a terminal: the NUL device is a character device too.
TEST(StandardStreamsTest, APipeOrNulIsNoTerminalAndHasNoWindow) {
  int fds[2];
  ASSERT_EQ(_pipe(fds, 4096, _O_BINARY), 0);
  const int nul = _open("NUL", _O_WRONLY | _O_BINARY);
  ASSERT_GE(nul, 0);
  for (int fd : {fds[1], nul}) {
    SCOPED_TRACE(fd);
    EXPECT_FALSE(IsTerminal(fd));
    const WindowSize size = TerminalWindowSize(fd);
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
  }
  _close(nul);
  _close(fds[0]);
  _close(fds[1]);
}

// Every later file takes its bytes as they are: a line end stays LF.
TEST(StandardStreamsTest, BinaryStreamsWriteLineEndsAsTheyAre) {
  UseBinaryStreams();
  const ScratchDirectory dir;
  const std::string path = dir.Join("LINES");
  std::FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("a\nb\n", file);
  std::fclose(file);
  file = std::fopen(path.c_str(), "rb");
  char bytes[8] = {};
  const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  EXPECT_EQ(std::string(bytes, got), "a\nb\n");
}

}  // namespace
}  // namespace rux
