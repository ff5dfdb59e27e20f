#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "changer/console/console.h"
#include "platform/child_process.h"

namespace rux {

// Why the external files could not go to `externalPath` (an answer with
// "\" appended), before anything is made for it: it is the directory of the
// external templates, or the name of the last of `files` display files
// would be longer than 79 characters. Empty when neither holds.
std::string RefusalBeforeMaking(std::string_view externalPath, std::uint64_t files);

// Makes the directory `answer`: through the interpreter that COMSPEC names
// when it is set (its own result is never looked at), else here, one level
// as md does, an existing directory taken as it is. A link of another user
// in a shared directory on the way stops the run. Returns why the prompt
// must ask again, or empty.
std::string MakeExternalDirectory(Console& console, std::string_view answer, ChildOutput output);

// Why a display file could not be written into `externalPath`: its first
// one's temporary cannot be made there. Empty when it can.
std::string RefusalAfterMaking(std::string_view externalPath);

}  // namespace rux
