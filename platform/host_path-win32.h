#pragma once
// Windows only: what the host-path file gives the other Windows files.

#include <optional>
#include <string>

namespace rux {

// `path` from the root as GetFullPathNameW makes it ("." and ".." worked
// out, "\NAME" on the current drive, "C:NAME" in C:'s current directory),
// in UTF-8; nothing when the system cannot say.
std::optional<std::string> FullPathOf(const wchar_t* path);

}  // namespace rux
