/*
 * Tests a window against one pair of minimum sizes and words the messages that quote the same
 * pair.
 */
#include "changer/console/screen_size.h"

namespace rux {

bool HoldsContent(int columns, int rows) {
  return columns >= ContentColumns && rows >= ContentRows;
}

std::string SizeNotice(int columns, int rows) {
  const std::string notice = "The window is " + std::to_string(columns) + "x" +
                             std::to_string(rows) + ": make it at least " +
                             std::to_string(ContentColumns) + "x" + std::to_string(ContentRows) +
                             " to go on.";
  // At 40 columns the first 39 characters stay; at 1 or fewer none do, as a negative count would
  // turn huge in the unsigned cast.
  return notice.substr(0, static_cast<std::size_t>(columns > 1 ? columns - 1 : 0));
}

std::string TooSmallReason(std::string_view screen, int columns, int rows) {
  return std::string(screen) + " is " + std::to_string(columns) + "x" + std::to_string(rows) +
         "; it needs at least " + std::to_string(ContentColumns) + " columns and " +
         std::to_string(ContentRows) + " rows";
}

}  // namespace rux
