/*
 * Splits a DOS name by its text alone, and reduces the outcome of MapDosName, which does the
 * host's part, to a path or nothing.
 */
#include "platform/dos_name.h"

#include "platform/dos_name_parts.h"

namespace rux {

bool IsDosSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDosDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

std::optional<std::string> NormalComponent(std::string_view component) {
  if (component == "." || component == "..") return std::string(component);
  // Every trailing dot goes: "A.B.." gives "A.B", while "..." has nothing left.
  const std::size_t end = component.find_last_not_of('.');
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(component.substr(0, end + 1));
}

std::vector<std::string_view> DosComponents(std::string_view path) {
  // These views point into the caller's text, which must outlive them.
  std::vector<std::string_view> components;
  while (!path.empty()) {
    std::size_t end = 0;
    while (end < path.size() && !IsDosSeparator(path[end])) ++end;
    if (end > 0) components.push_back(path.substr(0, end));
    // The last component has no separator after it; end + 1 would overrun the view.
    path.remove_prefix(end < path.size() ? end + 1 : end);
  }
  return components;
}

std::optional<std::string> ResolveDosName(std::string_view dosName) {
  MappedName mapped = MapDosName(dosName);
  // hostPath is filled in on failure too, so only the outcome tells.
  if (mapped.outcome != MapOutcome::Mapped) return std::nullopt;
  return std::move(mapped.hostPath);
}

}  // namespace rux
