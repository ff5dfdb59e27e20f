#pragma once

#include <string_view>

namespace rux {

// Ends a changer run that must not go on: restores the terminal (the stop
// hook), then prints `line` and CR LF on standard output and exits with
// `exitCode`.
[[noreturn]] void StopChanger(std::string_view line, int exitCode);

}  // namespace rux
