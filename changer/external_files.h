#pragma once

#include "changer/changer_state.h"
#include "changer/run_observer.h"

namespace rux {

// Writes the external display files 1 to state.externalCount from the
// templates "ext\pcbtext.N" into state.externalPath, telling `observer`
// the counter.
void WriteExternalFiles(ChangerState& state, RunObserver& observer);

}  // namespace rux
