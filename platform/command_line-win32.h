#pragma once

#include <string>
#include <vector>

namespace rux {

// The command line that hands `arguments` to a Windows program unchanged:
// each one quoted so that the C runtime's parsing (CommandLineToArgvW)
// gives it back as it was, spaces, quotes and backslashes included.
std::wstring QuotedCommandLine(const std::vector<std::wstring>& arguments);

}  // namespace rux
