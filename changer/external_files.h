#pragma once

#include "changer/changer_state.h"
#include "changer/console/console.h"

namespace rux {

// Writes the external display files 1 to state.externalCount from the
// templates "ext\pcbtext.N" into state.externalPath, with the counter.
void WriteExternalFiles(Console& console, ChangerState& state);

}  // namespace rux
