#pragma once

#include <string>

namespace rux {

// What the back end sends to the terminal beside curses' own updates:
// terminfo strings with their padding, and the cursor style, which curses
// does not keep. Used by the drawing and around every hand-over.

// `capability` when the entry has it; nullptr when it lacks it or cancels it.
const char* UsableCapability(const char* capability);

// The entry's string capability `name` ("cup"), or nullptr.
const char* Capability(const char* name);

// Appends a terminfo string with its padding worked out (delays as the
// entry asks for them); nothing for a null one.
void AppendCapability(std::string& out, const char* capability);

// Sends from now on to `descriptor`, the terminal that curses has started
// on, and learns the entry's cursor-style strings.
void StartTerminalOutput(int descriptor);

// The terminal's own look put back (SendPlainLook), then nothing more is
// sent: the terminal is about to close.
void EndTerminalOutput();

// The cursor shape: 0 for the one found at start, else a DECSCUSR shape
// (2 block, 4 underline). Sent only when it changes; undone by every hand-over.
void SetCursorStyle(int style);

// Before someone else writes on the terminal (a child, the shell at a stop
// or at the end): plain colours, a visible cursor and the cursor style
// found at start. SendOwnStyle puts the changer's style back afterwards.
void SendPlainLook();
void SendOwnStyle();

}  // namespace rux
