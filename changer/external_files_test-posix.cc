/*
 * Gives the expected reports their POSIX forms: a CR LF line end and slash-separated path
 * patterns.
 */
#include "changer/external_files_test.h"

namespace rux {

const char* const ReportLineEnd = "\r\n";

std::string AbsolutePathPattern(const std::vector<std::string>& components) {
  std::string pattern = "/.*";
  for (const std::string& component : components) pattern += "/" + component;
  return pattern;
}

}  // namespace rux
