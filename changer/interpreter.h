#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "changer/console/console.h"
#include "platform/child_process.h"

namespace rux {

// The interpreter gets at most this much of its argument string.
inline constexpr std::size_t InterpreterArgumentLimit = 126;

// The program that makes the directory: COMSPEC's value, cut as the
// system cuts a program name; empty when it is not set.
std::string InterpreterProgram();

// Runs the directory-making command ("/C md " + answer) as a child, with
// the console handed over for its time; its output goes where `output`
// says, never through the grid. 0 when the child could be started, else
// the DOS error number of the failed start.
int StartInterpreter(Console& console, std::string_view arguments, ChildOutput output);

}  // namespace rux
