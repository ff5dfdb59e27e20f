#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "changer/changer_state.h"
#include "changer/run_observer.h"

namespace rux {

// Writes the external display files 1 to state.externalCount from the
// templates "ext\pcbtext.N" into state.externalPath, telling `observer`
// the counter.
void WriteExternalFiles(ChangerState& state, RunObserver& observer);

// The DOS name of display file `number` in `externalPath`.
std::string DisplayFileName(std::string_view externalPath, std::uint64_t number);

}  // namespace rux
