#pragma once

#include "changer/changer_state.h"
#include "changer/console/console.h"
#include "changer/run_observer.h"

namespace rux {

enum class ChangerEnd { Done, NoTemplate };

// The whole run on an open console: banner, prompts, picks, compile,
// external files, final clear, with what `observer` follows told to it.
// The caller restores the terminal and ends the process (exit code 0, or
// the no-template line and 2).
ChangerEnd RunChanger(Console& console, ChangerState& state, RunObserver& observer);

}  // namespace rux
