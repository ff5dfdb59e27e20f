#pragma once

#include "viewer/row_writers.h"

namespace rux {

// What this host tells of the terminal on standard output, for the rows'
// colours: on POSIX hosts TERM and its terminfo entry, on Windows the
// console.

// Whether the terminal takes colour codes, as `--color=auto` asks: TERM set
// and neither empty nor "dumb" (TermTakesColours); on Windows, a console
// that takes VT sequences once they are turned on, which this does.
bool TerminalTakesColours();

// The plain SGR codes for the terminal. POSIX: sixteen colours where the
// terminfo entry has them, and with `lineDrawing` the entry's alternate set
// (smacs, rmacs, acsc, enacs), which only a terminal may be sent; without an
// entry the 8-colour PlainSgrCodes. Windows: sixteen colours, with VT
// sequences turned on for a console, and no alternate set.
TerminalCodes TerminalCodesFor(bool lineDrawing);

}  // namespace rux
