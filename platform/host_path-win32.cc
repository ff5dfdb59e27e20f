/*
 * Handles Windows paths in UTF-8 with "\" or "/" as separator, converting to and from wide text
 * only around system calls. HostPathFromRoot returns absolute paths unchanged; for others it has
 * FullPathOf resolve the starting directory and joins the rest on as text, so ".." in the rest
 * stays.
 */
#include "platform/host_path.h"

#include <windows.h>

#include <algorithm>

#include "platform/host_path-win32.h"
#include "platform/wide_text-win32.h"

namespace rux {

namespace {

constexpr char Separator = '\\';

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

}  // namespace

std::optional<std::string> FullPathOf(const wchar_t* path) {
  // With no buffer the call returns the size needed, terminator included. The second call returns
  // the length without the terminator, so success means `length` below `size`; anything else means
  // the answer outgrew the buffer in between.
  const DWORD size = GetFullPathNameW(path, 0, nullptr, nullptr);
  if (size == 0) return std::nullopt;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path, size, full.data(), nullptr);
  if (length == 0 || length >= size) return std::nullopt;
  full.resize(length);
  return Utf8FromWide(full);
}

// "C:\DIR" and "\\SERVER\SHARE\DIR"; "\DIR" depends on the current drive
// and "C:DIR" on the current directory of C:.
bool IsAbsoluteHostPath(std::string_view path) {
  if (HasDrive(path)) return path.size() >= 3 && IsSeparator(path[2]);
  return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

// A bare drive ("C:") takes the name as it is: "C:\NAME" would be another
// file.
std::string JoinHostPath(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  const bool bareDrive = HasDrive(joined) && joined.size() == 2;
  if (!joined.empty() && !IsSeparator(joined.back()) && !bareDrive) joined.push_back(Separator);
  joined.append(name);
  return joined;
}

std::string HostBaseName(std::string_view path) {
  // A drive prefix is never part of the name: "C:PCBTEXT" has no separator, so the name starts at
  // 2, and "C:" gives an empty name.
  const std::size_t drive = HasDrive(path) ? 2 : 0;
  const std::size_t separator = path.find_last_of("\\/");
  const std::size_t start = separator == std::string_view::npos ? drive : separator + 1;
  return std::string(path.substr(std::max(start, drive)));
}

std::optional<std::string> CurrentHostDirectory() {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return std::nullopt;
  std::wstring directory(size, L'\0');
  const DWORD length = GetCurrentDirectoryW(size, directory.data());
  if (length == 0 || length >= size) return std::nullopt;
  directory.resize(length);
  return Utf8FromWide(directory);
}

std::optional<std::string> HostPathFromRoot(std::string_view path) {
  if (IsAbsoluteHostPath(path)) return std::string(path);
  std::wstring anchor = L".";
  std::string_view rest = path;
  if (HasDrive(path)) {
    // "C:." stands for the current directory of C:, so "C:NAME" becomes that directory joined with
    // "NAME".
    anchor = {static_cast<wchar_t>(path[0]), L':', L'.'};
    rest.remove_prefix(2);
  } else if (IsSeparator(path.front())) {
    // Resolves to the current drive's root, such as "D:\", which already ends in a separator, so
    // the join adds none.
    anchor = L"\\";
    rest.remove_prefix(1);
  }
  std::optional<std::string> directory = FullPathOf(anchor.c_str());
  if (!directory) return std::nullopt;
  // A bare "C:" or "\" leaves nothing to join; joining would add a separator at the end of a
  // directory such as "C:\PCB".
  if (rest.empty() || rest == ".") return directory;
  return JoinHostPath(*directory, rest);
}

}  // namespace rux
