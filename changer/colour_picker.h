#pragma once

#include <cstdint>

#include "changer/changer_state.h"
#include "changer/console/console.h"

namespace rux {

// Draws the two preview rows (10 and 11) in the colour values of slots 1 to 3.
void DrawPreview(Console& console, std::uint8_t c1, std::uint8_t c2, std::uint8_t c3);

// The palette, the preview and the three picks; sets the ColourCodes and
// PreviewValues of the state.
void PickColours(Console& console, ChangerState& state);

}  // namespace rux
