#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/text_file.h"

namespace rux {

// What one run of the changer carries from step to step.
struct ChangerState {
  std::array<std::string, 3> colourCode;  // "@X0" + hex digit, per ColourSlot
  std::array<std::uint8_t, 3> previewValue{7, 8, 15};
  std::string externalPath;           // answer + "\"
  std::uint64_t externalCount = 0;    // "@E@" replacements, never wraps
  std::string templateLine;           // capacity TextCapacity
  std::uint64_t externalWritten = 0;  // external display files written
  // pcbtext and the external display files, complete, waiting to go into
  // place together at the end of the run.
  StagedFiles scheme;
};

}  // namespace rux
