#pragma once

#include <string_view>

#include "changer/changer_state.h"

namespace rux {

// One left-to-right pass of `token` over state.templateLine, bounded by the
// line's length at the start of the pass; "@E@" replacements are counted.
void ReplaceToken(ChangerState& state, std::string_view token);

// The passes of "@1@", "@2@", "@3@" and "@E@", in that order.
void SubstituteTokens(ChangerState& state);

}  // namespace rux
