#pragma once

#include "changer/changer_state.h"
#include "changer/console/console.h"

namespace rux {

// Compiles "pcbtext.txt" into "pcbtext" with the progress bar. Returns false,
// touching nothing, when there is no template.
bool CompileTemplate(Console& console, ChangerState& state);

}  // namespace rux
