#include "common/text_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "common/run_error.h"
#include "platform/dos_name.h"

namespace rux {

namespace {

// A name that cannot name a file at all is reported as "path not found".
constexpr int PathNotFound = 3;

}  // namespace

std::string HostPathOf(std::string_view dosName, FileOp op) {
  std::optional<std::string> hostPath = ResolveDosName(dosName);
  if (!hostPath) StopWithRunError(PathNotFound, op, 0);
  return *hostPath;
}

SourceFile::~SourceFile() {
  if (fd_ >= 0) CloseHost(fd_);
}

void SourceFile::Open(std::string_view dosName) { OpenHost(HostPathOf(dosName, FileOp::Open)); }

void SourceFile::OpenHost(const std::string& hostPath) {
  int fd = -1;
  if (int error = OpenHostSource(hostPath, fd)) StopWithRunError(error, FileOp::Open, 0);
  Reset(fd);
}

bool SourceFile::TryOpen(std::string_view dosName) {
  std::optional<std::string> hostPath = ResolveDosName(dosName);
  int fd = -1;
  if (!hostPath || OpenHostSource(*hostPath, fd) != 0) return false;
  Reset(fd);
  return true;
}

void SourceFile::Reset(int fd) {
  fd_ = fd;
  SetWindow(buffer_, buffer_);
  blocksRead_ = 0;
  atEnd_ = false;
}

void SourceFile::Close() {
  int fd = fd_;
  fd_ = -1;
  if (int error = CloseHost(fd)) StopWithRunError(error, FileOp::Close, blocksRead_);
}

void SourceFile::Load() {
  // The physical end stays the end: reading past it goes on without asking
  // the file again.
  if (atEnd_) return;
  std::size_t got = 0;
  if (int error = ReadHost(fd_, reinterpret_cast<unsigned char*>(buffer_), FileBufferSize, got)) {
    StopWithRunError(error, FileOp::Read, blocksRead_);
  }
  SetWindow(buffer_, buffer_ + got);
  if (got > 0) ++blocksRead_;
  atEnd_ = got == 0;
}

std::string_view SourceFile::Lookahead(std::size_t count) {
  count = std::min(count, FileBufferSize);
  // Short reads are topped up in the one buffer, the unread bytes moved first.
  const std::string_view unread = Window();
  std::size_t length = unread.size();
  if (length > 0) std::memmove(buffer_, unread.data(), length);
  while (length < count && !atEnd_) {
    std::size_t got = 0;
    if (int error = ReadHost(fd_, reinterpret_cast<unsigned char*>(buffer_) + length,
                             FileBufferSize - length, got)) {
      StopWithRunError(error, FileOp::Read, blocksRead_);
    }
    length += got;
    if (got > 0) ++blocksRead_;
    atEnd_ = got == 0;
  }
  SetWindow(buffer_, buffer_ + length);
  return {buffer_, std::min(count, length)};
}

// An unclosed destination leaves the old file: file_ removes its temporary.
DestinationFile::~DestinationFile() = default;

void DestinationFile::Create(std::string_view dosName) {
  std::string hostPath = HostPathOf(dosName, FileOp::Create);
  if (int error = file_.Create(hostPath)) StopWithRunError(error, FileOp::Create, 0);
  open_ = true;
  length_ = 0;
  blocksWritten_ = 0;
}

void DestinationFile::Put(std::string_view bytes) {
  // Most puts fit in what is left of the buffer: one copy, no loop.
  if (bytes.size() < FileBufferSize - length_) {
    std::memcpy(buffer_ + length_, bytes.data(), bytes.size());
    length_ += bytes.size();
    return;
  }
  while (!bytes.empty()) {
    std::size_t take = std::min(bytes.size(), FileBufferSize - length_);
    std::memcpy(buffer_ + length_, bytes.data(), take);
    length_ += take;
    bytes.remove_prefix(take);
    if (length_ == FileBufferSize) Flush();
  }
}

void DestinationFile::PutFitted(std::string_view bytes, std::size_t width, char fill) {
  bytes = bytes.substr(0, width);
  if (width < FileBufferSize - length_) {
    // The common case: the whole field fits in the buffer as it stands.
    std::memcpy(buffer_ + length_, bytes.data(), bytes.size());
    std::memset(buffer_ + length_ + bytes.size(), fill, width - bytes.size());
    length_ += width;
    return;
  }
  Put(bytes);
  for (std::size_t left = width - bytes.size(); left > 0;) {
    const std::size_t take = std::min(left, FileBufferSize - length_);
    std::memset(buffer_ + length_, fill, take);
    length_ += take;
    left -= take;
    if (length_ == FileBufferSize) Flush();
  }
}

void DestinationFile::Flush() {
  if (length_ == 0) return;
  if (int error = file_.Write(buffer_, length_)) {
    StopWithRunError(error, FileOp::Write, blocksWritten_);
  }
  length_ = 0;
  ++blocksWritten_;
}

void DestinationFile::Close() {
  Flush();
  open_ = false;
  if (int error = file_.Commit()) StopWithRunError(error, FileOp::Close, blocksWritten_);
}

}  // namespace rux
