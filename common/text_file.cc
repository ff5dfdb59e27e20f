/*
 * Moves bytes between host files and the programs a block at a time; failures end in a stop with
 * the run-time error, though TryOpen leaves that to its caller. The ways to open a source all end
 * in Reset, after which Read fills it. A destination gathers what is put in buffer_ and sends each
 * full block to file_, which keeps the new file apart from the old one. Close replaces the old
 * file at once; CloseInto hands the finished one to StagedFiles, where PutInPlace renames them
 * together.
 */
#include "common/text_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "common/diagnostic.h"
#include "common/name_errors.h"
#include "common/stop.h"
#include "platform/exit_codes.h"
#include "platform/standard_streams.h"

namespace rux {

SourceFile::~SourceFile() {
  // Close sets fd_ to -1 first, so this closes only a source left open, and drops the error on
  // which Close would stop.
  if (fd_ >= 0) CloseHost(fd_);
}

void SourceFile::Stop(int error, FileOp op, std::uint64_t block) const {
  StopWithRunError(error, op, block, {name_, hostPath_, WithDriveNote(LastFailureReason(), name_)});
}

void SourceFile::Open(std::string_view dosName) {
  name_ = dosName;
  hostPath_ = HostPathOf(dosName, FileOp::Open);
  int fd = -1;
  if (int error = OpenRegularHostFile(hostPath_, fd)) Stop(error, FileOp::Open, 0);
  Reset(fd);
}

void SourceFile::OpenHost(const std::string& hostPath, std::string_view dosName) {
  name_ = dosName.empty() ? std::string_view(hostPath) : dosName;
  hostPath_ = hostPath;
  int fd = -1;
  if (int error = OpenHostSource(hostPath, fd)) Stop(error, FileOp::Open, 0);
  Reset(fd);
}

void SourceFile::OpenStandardInput() {
  name_ = "standard input";
  hostPath_.clear();
  Reset(StandardInput);
}

ProbeOutcome SourceFile::TryOpen(std::string_view dosName, int& error) {
  error = 0;
  MappedName mapped = MapDosName(dosName);
  name_ = dosName;
  hostPath_ = mapped.hostPath;
  failure_.clear();
  if (mapped.outcome == MapOutcome::Unnamed || mapped.outcome == MapOutcome::TooLong) {
    return ProbeOutcome::Missing;
  }
  if (mapped.outcome == MapOutcome::LookupFailed) {
    error = UnmappedError(mapped, FileOp::Open);
    failure_ = UnmappedReason(mapped);
    return ProbeOutcome::Failed;
  }
  int fd = -1;
  error = OpenRegularHostFile(mapped.hostPath, fd);
  // error keeps its 2 or 3 here, while a name that maps to nothing leaves 0 above: go by the
  // outcome, not by error.
  if (error == Number(RunError::FileNotFound) || error == Number(RunError::PathNotFound))
    return ProbeOutcome::Missing;
  if (error != 0) {
    failure_ = WithDriveNote(LastFailureReason(), dosName);
    return ProbeOutcome::Failed;
  }
  Reset(fd);
  return ProbeOutcome::Opened;
}

void SourceFile::StopWithOpenError(int error) const {
  StopWithRunError(error, FileOp::Open, 0, {name_, hostPath_, failure_});
}

void SourceFile::Reset(int fd) {
  fd_ = fd;
  Restart();
  blocksRead_ = 0;
}

void SourceFile::Close() {
  int fd = fd_;
  fd_ = -1;
  if (int error = CloseHost(fd)) Stop(error, FileOp::Close, blocksRead_);
}

// Counts only the reads that brought bytes, short ones included, so an error tells how many loads
// came before it: a failure on the third read reports block 2. A read of 0 bytes is the end.
std::size_t SourceFile::Read(char* into, std::size_t size) {
  const HostRead read = ReadHost(fd_, reinterpret_cast<unsigned char*>(into), size);
  if (read.error != 0) Stop(read.error, FileOp::Read, blocksRead_);
  if (read.got > 0) ++blocksRead_;
  return read.got;
}

// The window holds bytes already read from the host, whose offset stands past them, so both parts
// are added. With 128 of 300 bytes loaded and 28 consumed, 100 in the window and 172 after the
// offset give 272.
std::optional<std::uint64_t> SourceFile::SkipRest() {
  const std::uint64_t skipped = Window().size();
  Consume(skipped);
  if (const std::optional<std::uint64_t> after = HostBytesAfterOffset(fd_)) {
    EndHere();
    return skipped + *after;
  }
  // A stream that still had bytes in the window gives nothing, even if they were its last: finding
  // out would take a read that may wait.
  if (skipped == 0 && Peek() < 0) return 0;
  return std::nullopt;
}

// An unclosed destination leaves the old file: file_ removes its temporary.
DestinationFile::~DestinationFile() = default;

namespace {

[[noreturn]] void StopOnDestination(int error, FileOp op, std::uint64_t block,
                                    std::string_view name, std::string_view hostPath) {
  // Creating never misses the file itself: error 3 there is a directory on
  // the way that is not there.
  std::string reason = op == FileOp::Create && error == Number(RunError::PathNotFound)
                           ? "no such directory"
                           : LastFailureReason();
  // A directory that refuses the temporary is named, not the file.
  if (const std::string directory = LastFailureDirectory();
      !directory.empty() && error != Number(RunError::PathNotFound)) {
    reason = ShownPath(directory) + ": " + reason;
  }
  StopWithRunError(error, op, block, {name, hostPath, WithDriveNote(reason, name)});
}

}  // namespace

void DestinationFile::Stop(int error, FileOp op, std::uint64_t block) const {
  StopOnDestination(error, op, block, name_, hostPath_);
}

void DestinationFile::Create(std::string_view dosName) { Create(MapDosName(dosName)); }

void DestinationFile::Create(const MappedName& mapped) {
  if (mapped.outcome != MapOutcome::Mapped) StopOnUnmappedName(mapped, FileOp::Create);
  // An unmapped drive is the host root only for reading: a file made there
  // would land where nobody meant it.
  if (const std::string unset = UnsetDriveReason(mapped.dosName); !unset.empty()) {
    StopWithRunError(Number(RunError::PathNotFound), FileOp::Create, 0,
                     {mapped.dosName, mapped.hostPath, unset});
  }
  name_ = mapped.dosName;
  hostPath_ = mapped.hostPath;
  if (int error = file_.Create(hostPath_)) Stop(error, FileOp::Create, 0);
  open_ = true;
  length_ = 0;
  blocksWritten_ = 0;
}

// length_ stays below FileBufferSize between calls, so each turn takes at least one byte. With
// blocks of 128 and 100 bytes waiting, a put of 200 takes 28, then 128, and leaves 44 in the
// buffer.
void DestinationFile::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t take = std::min(bytes.size(), FileBufferSize - length_);
    std::memcpy(buffer_ + length_, bytes.data(), take);
    length_ += take;
    bytes.remove_prefix(take);
    if (length_ == FileBufferSize) WriteBlock();
  }
}

void DestinationFile::WriteBlock() {
  if (int error = file_.Write(buffer_, length_)) Stop(error, FileOp::Write, blocksWritten_);
  length_ = 0;
  ++blocksWritten_;
}

bool DestinationFile::DiffersFromOld() {
  // The buffer goes out first, or its bytes would be missing from the comparison.
  if (length_ > 0) WriteBlock();
  bool differs = false;
  if (int error = file_.DiffersFromOld(differs)) {
    StopWithRunError(error, FileOp::Read, 0, {name_, file_.Target(), LastFailureReason()});
  }
  return differs;
}

void DestinationFile::CloseByMoving(const std::string& oldHostPath) {
  open_ = false;
  if (int error = file_.CommitByMoving(oldHostPath)) Stop(error, FileOp::Close, 0);
}

void DestinationFile::WriteRest() {
  if (length_ > 0) WriteBlock();
  open_ = false;
}

void DestinationFile::Close() {
  WriteRest();
  if (int error = file_.Commit()) Stop(error, FileOp::Close, blocksWritten_);
}

void DestinationFile::CloseInto(StagedFiles& staged, StageOrder order) {
  WriteRest();
  if (int error = file_.Finish()) Stop(error, FileOp::Close, blocksWritten_);
  auto& into = order == StageOrder::Last ? staged.last_ : staged.files_;
  // file_ is moved out, so the temporary can outlive this object; name and path go along for the
  // error lines of PutInPlace.
  into.push_back({std::move(file_), name_, hostPath_, blocksWritten_});
}

void StagedFiles::PutInPlace() {
  // All checks come before the first rename, so a failure found here leaves each old file in
  // place.
  for (auto* group : {&files_, &last_}) {
    for (Staged& staged : *group) {
      if (int error = staged.file.Recheck())
        StopOnDestination(error, FileOp::Close, staged.blocks, staged.name, staged.hostPath);
    }
  }
  // Between two renames a stop signal would leave some files new and others old, so the signals
  // are held before the first.
  HoldStopSignals();
  for (auto* group : {&files_, &last_}) {
    for (Staged& staged : *group) {
      if (int error = staged.file.Rename())
        StopOnDestination(error, FileOp::Close, staged.blocks, staged.name, staged.hostPath);
    }
  }
  files_.clear();
  last_.clear();
}

}  // namespace rux
