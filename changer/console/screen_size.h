#pragma once

#include <string>
#include <string_view>

namespace rux {

// The size the changer's screen needs, whatever it is drawn on: its layout
// uses columns 1 to 80 and rows 1 to 23, and a cursor on row 24 must not
// scroll it. A grid found larger at start is drawn as far as the window
// reaches.
inline constexpr int ContentColumns = 80;
inline constexpr int ContentRows = 24;

// True when a window of `columns` by `rows` holds the screen's content.
bool HoldsContent(int columns, int rows);

// The one-line notice shown instead of the screen while a window of
// `columns` by `rows` is too small, cut to fit its first row without
// reaching the last column (where a terminal would wrap).
std::string SizeNotice(int columns, int rows);

// Why the full-screen run does not start on `screen` ("the terminal") of
// `columns` by `rows`, too small.
std::string TooSmallReason(std::string_view screen, int columns, int rows);

}  // namespace rux
