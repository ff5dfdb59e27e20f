// The floor under a converter run: the same file work with no parsing.
// Reads SOURCE 128 bytes at a time to its end, writes SIZE bytes 128 at a
// time into a temporary beside DESTINATION, then fsync, rename over
// DESTINATION and fsync of the directory, as the programs' safe replacement
// does. A converter's time over this program's is what its own work costs.
//
//   io_floor SOURCE DESTINATION SIZE
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t BlockSize = 128;

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

int Fail(const char* what) {
  std::perror(what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: io_floor SOURCE DESTINATION SIZE\n");
    return 2;
  }
  const std::string destination = argv[2];
  const std::size_t size = std::strtoull(argv[3], nullptr, 10);

  const int source = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (source < 0) return Fail("open");
  char block[BlockSize];
  ssize_t got;
  while ((got = read(source, block, sizeof block)) > 0) {
  }
  if (got < 0) return Fail("read");
  close(source);

  std::string temporary = destination + ".floor-XXXXXX";
  const int out = mkostemp(temporary.data(), O_CLOEXEC);
  if (out < 0) return Fail("mkostemp");
  std::memset(block, ' ', sizeof block);
  for (std::size_t done = 0; done < size; done += BlockSize) {
    if (!WriteAll(out, block, std::min(BlockSize, size - done))) return Fail("write");
  }
  if (fsync(out) != 0 || close(out) != 0) return Fail("fsync");
  if (rename(temporary.c_str(), destination.c_str()) != 0) return Fail("rename");
  const std::size_t slash = destination.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : destination.substr(0, slash);
  const int dir = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return Fail("open directory");
  fsync(dir);
  close(dir);
  return 0;
}
