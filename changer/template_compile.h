#pragma once

#include <cstdint>
#include <string_view>

#include "changer/changer_state.h"
#include "changer/run_observer.h"

namespace rux {

// Compiles "pcbtext.txt" into "pcbtext", telling `observer` its progress.
// Returns false, touching nothing and telling nothing, when there is no
// template.
bool CompileTemplate(ChangerState& state, RunObserver& observer);

// How many external display files a compile with `externalPath` would ask
// for: the template's record lines read and substituted in memory. 0 when
// there is no template, or it cannot be read (the compile reports that).
std::uint64_t CountExternalFiles(std::string_view externalPath);

}  // namespace rux
