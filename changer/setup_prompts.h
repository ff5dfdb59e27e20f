#pragma once

#include <string_view>

#include "changer/changer_state.h"
#include "changer/console/console.h"

namespace rux {

// True when the file a DOS name resolves to can be opened for reading; the
// file is closed again at once.
bool ProbeOpen(std::string_view dosName);

// Asks for the board's text directory until "\pcbtext" in it can be opened.
void AskTextLocation(Console& console);

// Asks for the external-file directory until the interpreter that creates it
// could be started for a non-empty answer; sets state.externalPath.
void AskExternalPath(Console& console, ChangerState& state);

// Runs the directory-making command ("/C md " + answer) as a child; its
// output is shown at the cursor. 0 when the child could be started.
int StartInterpreter(Console& console, std::string_view arguments);

}  // namespace rux
