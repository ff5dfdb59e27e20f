#pragma once

// What the converter fuzz targets share: the converters' own steps run
// in-process on files in the scratch directory, with standard output going to
// a file that each step empties first.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "common/converter_front_end.h"
#include "common/converter_output.h"
#include "common/listing_kind.h"
#include "common/record_format.h"
#include "decompiler/decompile_records.h"
#include "decompiler/listing_backup.h"
#include "fuzz/fuzz_scratch.h"

namespace rux::fuzz {

inline constexpr char SourceName[] = "RECORDS";
inline constexpr char ListingName[] = "PCBTEXT.TXT";
inline constexpr char RecordFileName[] = "PCBTEXT";
inline constexpr char BackupName[] = "PCBTEXT.BAK";
inline constexpr char OutputName[] = "stdout";
inline constexpr std::size_t ListingLines = HeaderLines + RecordCount;
inline const std::string CrLf = "\r\n";

inline void Check(bool holds) {
  if (!holds) abort();
}

inline std::string Slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void ResetOutput() {
  Check(ftruncate(STDOUT_FILENO, 0) == 0);
  Check(lseek(STDOUT_FILENO, 0, SEEK_SET) == 0);
}

inline std::string TakeOutput() {
  FlushOut();
  return Slurp(OutputName);
}

inline FoundSource Found(const std::string& name) {
  return {name, ScratchDirectory() + "/" + name};
}

// For LLVMFuzzerInitialize: work in the scratch directory, with standard
// output on the file that TakeOutput reads.
inline void StartInScratchDirectory() {
  Check(chdir(ScratchDirectory().c_str()) == 0);
  int out = open(OutputName, O_RDWR | O_CREAT | O_TRUNC, 0600);
  Check(out >= 0 && dup2(out, STDOUT_FILENO) == STDOUT_FILENO);
  close(out);
}

// Writes the fuzzed bytes as the record file to convert. False for bytes
// that look like a listing: ruxd refuses such a source, which ends the program.
inline bool WriteRecordSource(const std::string& source) {
  if (LooksLikeListing(source.substr(0, ListingProbeSize))) return false;
  std::ofstream out(SourceName, std::ios::binary | std::ios::trunc);
  out << source;
  Check(out.good());
  return true;
}

// Record `k`'s frame after its attribute, as far as the source goes.
inline std::string RecordFrame(const std::string& source, std::size_t k) {
  const std::size_t start = k * RecordSize + 1;
  return start < source.size() ? source.substr(start, TextWidth) : std::string();
}

// The warning line for the bytes after the last record, or nothing.
inline std::string BytesLeftWarning(const std::string& source) {
  if (source.size() <= RecordFileSize) return "";
  return BytesLeftWarningLine(source.size() - RecordFileSize) + CrLf;
}

// What stood as the listing and its backup before a ruxd run.
struct OldListing {
  bool existed;
  std::string listing;
  std::string backup;
};
inline OldListing TakeOldListing() {
  return {access(ListingName, F_OK) == 0, Slurp(ListingName), Slurp(BackupName)};
}

// After the run: the warning it must have written last for `old`, the
// backup checked (the old listing when they differ, else untouched).
inline std::string KeptWarning(const OldListing& old) {
  const std::string listing = Slurp(ListingName);
  if (!old.existed || old.listing == listing) {
    Check(Slurp(BackupName) == old.backup);
    return "";
  }
  Check(Slurp(BackupName) == old.listing);
  return KeptListingWarningLine({ListingName, BackupName}) + CrLf;
}

inline std::string ProgressLines() {
  return std::string(PassOneMessage) + CrLf + CrLf + std::string(PassTwoLine) + CrLf;
}

}  // namespace rux::fuzz
