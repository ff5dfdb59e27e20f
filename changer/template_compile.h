#pragma once

#include "changer/changer_state.h"
#include "changer/run_observer.h"

namespace rux {

// Compiles "pcbtext.txt" into "pcbtext", telling `observer` its progress.
// Returns false, touching nothing and telling nothing, when there is no
// template.
bool CompileTemplate(ChangerState& state, RunObserver& observer);

}  // namespace rux
