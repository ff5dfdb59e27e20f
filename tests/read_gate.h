#pragma once

// Test support: a regular file that a program under test reads as slowly as
// the test lets it, through the fault shim's read gate. The program's reads
// stop at a chosen byte until Open is called; the shim goes in with the
// environment that Environment gives.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace rux::test {

class ReadGate {
 public:
  // Writes `bytes` to `path`; reads stop at byte `stop`, after
  // `freePasses` reads through the whole file that are let by.
  ReadGate(const std::string& path, const std::string& bytes, std::size_t stop,
           int freePasses = 0) {
    std::ofstream(path, std::ios::binary) << bytes;
    char pattern[] = "/tmp/rux-gate-XXXXXX";
    directory_ = mkdtemp(pattern) ? pattern : "";
    const std::string fifo = directory_ + "/gate";
    mkfifo(fifo.c_str(), 0600);
    // Held open for reading and writing: the program's open of the FIFO
    // never waits, its read waits until Open.
    fd_ = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    setting_ = path + ":" + std::to_string(stop) + ":" + fifo + ":" + std::to_string(freePasses);
  }
  ~ReadGate() {
    Open();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  ReadGate(const ReadGate&) = delete;
  ReadGate& operator=(const ReadGate&) = delete;

  std::vector<std::pair<std::string, std::string>> Environment() const {
    return {{"LD_PRELOAD", FAULT_SHIM},
            {"ASAN_OPTIONS", "verify_asan_link_order=0"},
            {"RUX_SHIM_GATE", setting_}};
  }
  // Lets the reads on.
  void Open() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  std::string directory_;
  std::string setting_;
  int fd_ = -1;
};

}  // namespace rux::test
