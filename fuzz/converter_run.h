#pragma once

// What the converter fuzz targets share: the converters' own steps run
// in-process on files in the scratch directory, with standard output going to
// a file that each step empties first.

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "common/converter_front_end.h"
#include "common/converter_output.h"
#include "common/record_format.h"
#include "fuzz/fuzz_scratch.h"

namespace rux::fuzz {

inline constexpr char SourceName[] = "RECORDS";
inline constexpr char ListingName[] = "PCBTEXT.TXT";
inline constexpr char RecordFileName[] = "PCBTEXT";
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

inline std::string ProgressLines() {
  return std::string(PassOneMessage) + CrLf + CrLf + std::string(PassTwoLine) + CrLf;
}

}  // namespace rux::fuzz
