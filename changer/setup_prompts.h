#pragma once

#include "changer/changer_state.h"
#include "changer/console/console.h"
#include "changer/run_observer.h"

namespace rux {

// Asks for the board's text directory until "\pcbtext" in it can be opened.
// Each failed answer is told to `observer` with its reason, and each answer
// after it as it comes.
void AskTextLocation(Console& console, RunObserver& observer);

// Asks for the external-file directory until the interpreter that creates it
// could be started for a non-empty answer whose command fits; sets
// state.externalPath. The interpreter's words go where `observer` says;
// each refused answer is told to it with its reason, and each answer after
// it as it comes.
void AskExternalPath(Console& console, ChangerState& state, RunObserver& observer);

}  // namespace rux
