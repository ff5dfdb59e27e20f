#pragma once

#include "changer/changer_state.h"
#include "changer/console/console.h"

namespace rux {

// Asks for the board's text directory until "\pcbtext" in it can be opened.
// Each failed answer leaves its reason on row 7 until the next answer.
void AskTextLocation(Console& console);

// Asks for the external-file directory until the interpreter that creates it
// could be started for a non-empty answer whose command fits; sets
// state.externalPath. Each refused answer leaves its reason on row 7 until
// the next answer.
void AskExternalPath(Console& console, ChangerState& state);

}  // namespace rux
