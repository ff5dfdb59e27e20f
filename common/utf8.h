#pragma once

#include <string>

namespace rux {

// Appends the UTF-8 form of `ch` (a Unicode scalar value) to `out`.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace rux
