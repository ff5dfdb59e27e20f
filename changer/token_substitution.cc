#include "changer/token_substitution.h"

#include <cstddef>
#include <string>

#include "changer/changer_texts.h"
#include "common/record_format.h"

namespace rux {

namespace {

// The text that replaces `token`, read at the moment of each replacement.
// Null for a string that is no token.
const std::string* ReplacementOf(const ChangerState& state, std::string_view token) {
  if (token == texts::ExternalToken) return &state.externalPath;
  for (std::size_t slot = 0; slot < std::size(texts::ColourTokens); ++slot) {
    if (token == texts::ColourTokens[slot]) return &state.colourCode[slot];
  }
  return nullptr;
}

}  // namespace

void ReplaceToken(ChangerState& state, std::string_view token) {
  const std::string* replacement = ReplacementOf(state, token);
  if (replacement == nullptr) return;
  std::string& line = state.templateLine;
  const bool counted = token == texts::ExternalToken;

  // The bound stays the length at the start of the pass, although the line
  // grows or shrinks under the scan; stored templates rely on what it misses.
  const std::size_t bound = line.size();
  for (std::size_t at = 0; at < bound; ++at) {
    if (at + token.size() > line.size() || line.compare(at, token.size(), token) != 0) continue;
    std::string working = line.substr(0, at);
    working.append(*replacement);
    working.append(line, at + token.size());
    if (working.size() > TextCapacity) working.resize(TextCapacity);
    line = std::move(working);
    if (counted) ++state.externalCount;  // also when the capacity cut the path short
  }
}

void SubstituteTokens(ChangerState& state) {
  for (std::string_view token : texts::ColourTokens) ReplaceToken(state, token);
  ReplaceToken(state, texts::ExternalToken);
}

}  // namespace rux
