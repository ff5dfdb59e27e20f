#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/byte_source.h"
#include "platform/host_file.h"

namespace rux {

// Size of the one buffer every source and destination has.
inline constexpr std::size_t FileBufferSize = 128;

// A source opened for reading only. Any failure of the file system stops the
// program with the run-time error report.
class SourceFile : public ByteSource {
 public:
  SourceFile() = default;
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;
  ~SourceFile() override;

  // Opens the file that a DOS name resolves to; stops on failure.
  void Open(std::string_view dosName);
  // Opens a host path as it stands (a file already found on the host).
  void OpenHost(const std::string& hostPath);
  // Opens without stopping: false when the file cannot be opened.
  bool TryOpen(std::string_view dosName);
  // Closes the source; stops on failure.
  void Close();

  // The next `count` bytes (at most FileBufferSize) without consuming them:
  // fewer only at the physical end. Stops on a read error.
  std::string_view Lookahead(std::size_t count);

 private:
  void Load() override;  // stops on a read error
  void Reset(int fd);
  int fd_ = -1;
  char buffer_[FileBufferSize] = {};
  std::uint64_t blocksRead_ = 0;
  bool atEnd_ = false;
};

// A destination created anew; its old file stays until Close succeeds.
class DestinationFile {
 public:
  DestinationFile() = default;
  DestinationFile(const DestinationFile&) = delete;
  DestinationFile& operator=(const DestinationFile&) = delete;
  ~DestinationFile();

  // Creates the destination a DOS name resolves to; stops on failure
  // (5 for a read-only file or a directory in its place).
  void Create(std::string_view dosName);
  // Appends bytes; the buffer goes out each time it is full. Stops on failure.
  void Put(std::string_view bytes);
  void PutByte(char byte) {
    buffer_[length_++] = static_cast<unsigned char>(byte);
    if (length_ == FileBufferSize) Flush();
  }
  // Appends `bytes` cut or padded with `fill` to exactly `width` bytes.
  void PutFitted(std::string_view bytes, std::size_t width, char fill);
  // Writes what is buffered, adds nothing, and puts the new file in place.
  void Close();

 private:
  void Flush();
  ReplacementFile file_;
  bool open_ = false;
  unsigned char buffer_[FileBufferSize] = {};
  std::size_t length_ = 0;
  std::uint64_t blocksWritten_ = 0;
};

// The host path a DOS name resolves to, or stop with error 3 when it
// cannot name a file.
std::string HostPathOf(std::string_view dosName, FileOp op);

}  // namespace rux
