#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rux {

// What every host reads alike in a DOS name; each host's dos_name file
// maps the parts onto its own file system.

// "\" and "/" both separate components.
bool IsDosSeparator(char c);

// True when `name` starts with a drive ("X:").
bool HasDosDrive(std::string_view name);

// A component as it names an entry: "." and ".." keep their meaning,
// "NAME." is "NAME", and a component of dots alone beyond those two names
// nothing.
std::optional<std::string> NormalComponent(std::string_view component);

// The components of `path` (a name after its drive), empty ones skipped.
std::vector<std::string_view> DosComponents(std::string_view path);

}  // namespace rux
