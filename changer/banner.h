#pragma once

#include "changer/console/console.h"

namespace rux {

// Clears the screen and draws the three banner rows; leaves the cursor at
// column 1 of row 4 in dark grey on black.
void ShowBanner(Console& console);

}  // namespace rux
