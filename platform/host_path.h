#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rux {

// Host paths in the host's own form: what a path shown to the user or
// handed to the host is made of.

// True when `path` names its file from the root, whatever the current
// directory.
bool IsAbsoluteHostPath(std::string_view path);

// `name` under `directory`, with one separator between them: none added
// when `directory` already ends with one, `name` alone when `directory` is
// empty.
std::string JoinHostPath(std::string_view directory, std::string_view name);

// The last component of `path`: all of it when it holds no separator,
// empty when it ends with one.
std::string HostBaseName(std::string_view path);

// The current directory from the root, or nothing when it cannot be told.
std::optional<std::string> CurrentHostDirectory();

// A `path` that is not empty, named from the root: as it is when absolute,
// else under the directory it starts from ("." is that directory itself);
// nothing when that directory cannot be told. On Windows "\NAME" starts at
// the current drive's root and "C:NAME" at the current directory of C:.
std::optional<std::string> HostPathFromRoot(std::string_view path);

}  // namespace rux
