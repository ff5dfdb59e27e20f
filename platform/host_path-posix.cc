/*
 * Builds and splits paths as plain text with "/": it does not ask whether a file exists, and it
 * leaves ".." and links as they are. HostPathFromRoot needs the system, through
 * CurrentHostDirectory, for relative paths alone.
 */
#include "platform/host_path.h"

#include <unistd.h>

#include <climits>

namespace rux {

namespace {

constexpr char Separator = '/';

}  // namespace

bool IsAbsoluteHostPath(std::string_view path) {
  return !path.empty() && path.front() == Separator;
}

std::string JoinHostPath(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  if (!joined.empty() && joined.back() != Separator) joined.push_back(Separator);
  joined.append(name);
  return joined;
}

std::string HostBaseName(std::string_view path) {
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
  // path.
  return std::string(path.substr(path.find_last_of(Separator) + 1));
}

std::optional<std::string> CurrentHostDirectory() {
  char directory[PATH_MAX];
  if (getcwd(directory, sizeof directory) == nullptr) return std::nullopt;
  return std::string(directory);
}

std::optional<std::string> HostPathFromRoot(std::string_view path) {
  if (IsAbsoluteHostPath(path)) return std::string(path);
  std::optional<std::string> directory = CurrentHostDirectory();
  if (!directory) return std::nullopt;
  if (path == ".") return directory;
  return JoinHostPath(*directory, path);
}

}  // namespace rux
