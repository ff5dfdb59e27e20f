#pragma once

// Test support: the escaping cases and random names that the shared tests
// and the POSIX read-back by bash both take.

#include <string>
#include <string_view>
#include <vector>

#include "common/escaped_text.h"

namespace rux {

struct EscapeCase {
  const char* what;
  std::string text;
  CharacterSet set;
  std::string masked;
  std::string shell;
};
const std::vector<EscapeCase>& EscapeCases();

// Whether `text` still holds what a terminal of that character set acts on.
bool HoldsControl(std::string_view text, CharacterSet set);

// 300 names of 1 to 12 random bytes, the same each run (no NUL: no name
// holds one).
std::vector<std::string> RandomNames();

}  // namespace rux
