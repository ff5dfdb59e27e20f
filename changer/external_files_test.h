#pragma once

// Test support: a stopped run's report as each host's death tests read it.

#include <string>
#include <vector>

namespace rux {

// How the "Runtime error" line ends when a death test reads it back: Windows
// reads the child's standard error as text, and its CR LF arrives as LF.
extern const char* const ReportLineEnd;

// A pattern for an absolute host path that ends in the components matched
// by `components`, in order.
std::string AbsolutePathPattern(const std::vector<std::string>& components);

}  // namespace rux
