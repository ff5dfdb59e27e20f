#include "changer/external_files_test.h"

namespace rux {

const char* const ReportLineEnd = "\n";

// A drive letter and "\" between components; googletest's own expressions
// on Windows have "\w" but no bracketed classes.
std::string AbsolutePathPattern(const std::vector<std::string>& components) {
  std::string pattern = "\\w:\\\\.*";
  for (const std::string& component : components) pattern += "\\\\" + component;
  return pattern;
}

}  // namespace rux
