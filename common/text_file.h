#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_source.h"
#include "platform/dos_name.h"
#include "platform/host_file.h"

namespace rux {

// How an attempt to open a file without stopping ended.
enum class ProbeOutcome { Opened, Missing, Failed };

// A source opened for reading only. Any failure of the file system stops the
// program with the run-time error report.
class SourceFile : public ByteSource {
 public:
  SourceFile() = default;
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;
  ~SourceFile() override;

  // Opens the file that a DOS name of the program's own resolves to; stops
  // on failure. It must be a regular file: a FIFO or a device is refused
  // (5) without waiting on it.
  void Open(std::string_view dosName);
  // Opens a host path as it stands (a file already found on the host, a
  // pipe included); `dosName` is the name the user gave for it, for the
  // error line.
  void OpenHost(const std::string& hostPath, std::string_view dosName = {});
  // Reads standard input, named "standard input" in error lines.
  void OpenStandardInput();
  // Opens as Open does, without stopping when the file is not there (no
  // such entry, a name that cannot name a file or is longer than 79
  // characters): Missing. Any other failure: Failed, `error` set to the DOS
  // error number, the stop left to the caller.
  ProbeOutcome TryOpen(std::string_view dosName, int& error);
  // Stops with the run-time error of a TryOpen that gave Failed, naming the
  // file and the reason on standard error.
  [[noreturn]] void StopWithOpenError(int error) const;
  // Closes the source; stops on failure.
  void Close();
  // Consumes the rest of the source and returns how many bytes that was: a
  // regular file's size tells it without reading them all. A pipe or a
  // device, which may never end, is not read on: 0 when one look finds its
  // end, else nothing.
  std::optional<std::uint64_t> SkipRest();
  // True for a pipe or a device: its end cannot be told without reading to it.
  bool IsStream() const { return !HostBytesAfterOffset(fd_); }

  // The whole size of a regular file; nothing for a pipe or a device.
  std::optional<std::uint64_t> RegularFileSize() const { return HostFileSize(fd_); }
  // When the source was last modified; nothing when it cannot be told.
  std::optional<std::time_t> ModificationTime() const { return HostModificationTime(fd_); }

 private:
  std::size_t Read(char* into, std::size_t size) override;  // stops on a read error
  void Reset(int fd);
  [[noreturn]] void Stop(int error, FileOp op, std::uint64_t block) const;
  int fd_ = -1;
  std::string name_;
  std::string hostPath_;
  std::string failure_;  // the reason of a TryOpen that failed
  std::uint64_t blocksRead_ = 0;
};

class StagedFiles;

// Where a staged destination goes among the others.
enum class StageOrder { InTurn, Last };

// A destination created anew; its old file stays until Close succeeds, or,
// when it is closed into a StagedFiles, until that puts it in place.
class DestinationFile {
 public:
  DestinationFile() = default;
  DestinationFile(const DestinationFile&) = delete;
  DestinationFile& operator=(const DestinationFile&) = delete;
  ~DestinationFile();

  // Creates the destination a DOS name resolves to; stops on failure
  // (5 for a read-only file or a directory in its place, 3 for a name on a
  // drive whose RUX_DRIVE_X is not set).
  void Create(std::string_view dosName);
  // The same for a name already mapped (the destination is looked up once).
  void Create(const MappedName& mapped);
  // Appends bytes; each block goes out as soon as it is full. Stops on
  // failure.
  void Put(std::string_view bytes);
  // Writes what is buffered and tells whether the bytes differ from those
  // of the file that Close will replace (false when none stands there).
  // The last call before Close; stops when that file cannot be read.
  bool DiffersFromOld();
  // After DiffersFromOld: the old file may not be read by this user.
  bool OldUnreadable() const { return file_.OldUnreadable(); }
  // The name the destination was created under, as the user wrote it.
  const std::string& Name() const { return name_; }
  // The host path of the file that Close replaces (a link's target).
  const std::string& ReplacedPath() const { return file_.Target(); }
  // Writes what is buffered, adds nothing, and puts the new file in place.
  void Close();
  // Puts the file at `oldHostPath` itself in place instead of what was
  // put, for bytes this user may not read; stops on failure.
  void CloseByMoving(const std::string& oldHostPath);
  // Writes what is buffered and flushes the new file to disk, where it
  // waits in `staged` to go into place with the others. Stops on failure.
  void CloseInto(StagedFiles& staged, StageOrder order = StageOrder::InTurn);

 private:
  void WriteBlock();
  void WriteRest();  // what is buffered, and the file no longer open
  [[noreturn]] void Stop(int error, FileOp op, std::uint64_t block) const;
  ReplacementFile file_;
  std::string name_;
  std::string hostPath_;
  bool open_ = false;
  unsigned char buffer_[FileBufferSize] = {};
  std::size_t length_ = 0;
  std::uint64_t blocksWritten_ = 0;
};

// Finished destinations that go into place together: none replaces its old
// file before all are complete. Until PutInPlace, every stop of the run
// removes them all and leaves every old file as it was.
class StagedFiles {
 public:
  StagedFiles() = default;
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  StagedFiles(StagedFiles&&) = default;
  StagedFiles& operator=(StagedFiles&&) = default;

  // Checks every destination again, then renames them into place in the
  // order staged, the one staged Last after all others, and flushes their
  // directories. The stop signals are held from the first rename on, for
  // the rest of the run. A failure stops with its run-time error: the files
  // renamed before it are new, the others old.
  void PutInPlace();

 private:
  friend class DestinationFile;
  struct Staged {
    ReplacementFile file;
    std::string name;
    std::string hostPath;
    std::uint64_t blocks;
  };
  std::vector<Staged> files_;
  std::vector<Staged> last_;
};

}  // namespace rux
