// SubstituteTokens on arbitrary lines, colour codes and external paths,
// held against a straightforward model of the rules: a 1-based string of
// capacity 255, four passes in the order "@1@", "@2@", "@3@", "@E@", each
// bounded by the length at its start, every "@E@" replacement counted.
//
// Input: three colour code lengths (0 to 8), the external path length,
// two bytes of the count so far, the codes, the path, then the line (its
// first 255 bytes, as a template line is read).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "changer/changer_state.h"
#include "changer/token_substitution.h"

namespace {

constexpr int Capacity = 255;
constexpr std::size_t MaxCodeLength = 8;
constexpr std::size_t PrefixBytes = 6;

struct ModelLine {
  unsigned char at[Capacity + 1] = {};  // at[1] to at[length]
  int length = 0;

  void Append(unsigned char c) {
    if (length < Capacity) at[++length] = c;
  }
};

void ModelPass(ModelLine& line, const char* token, const std::string& replacement,
               std::uint64_t* count) {
  const int n = line.length;
  for (int i = 1; i <= n; ++i) {
    const int length = line.length;
    if (i + 2 > length) continue;
    if (line.at[i] != token[0] || line.at[i + 1] != token[1] || line.at[i + 2] != token[2])
      continue;
    ModelLine working;
    for (int k = 1; k <= i - 1; ++k) working.Append(line.at[k]);
    for (unsigned char c : replacement) working.Append(c);
    for (int k = i + 3; k <= length; ++k) working.Append(line.at[k]);
    line = working;
    if (count != nullptr) ++*count;
  }
}

std::string Take(const std::uint8_t*& data, std::size_t& size, std::size_t length) {
  length = std::min(length, size);
  std::string text(reinterpret_cast<const char*>(data), length);
  data += length;
  size -= length;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < PrefixBytes) return 0;
  const std::size_t codeLengths[3] = {data[0] % (MaxCodeLength + 1), data[1] % (MaxCodeLength + 1),
                                      data[2] % (MaxCodeLength + 1)};
  const std::size_t pathLength = data[3];
  const std::uint64_t countBefore = data[4] | (data[5] << 8);
  data += PrefixBytes;
  size -= PrefixBytes;

  rux::ChangerState state;
  for (int slot = 0; slot < 3; ++slot) state.colourCode[slot] = Take(data, size, codeLengths[slot]);
  state.externalPath = Take(data, size, pathLength);
  state.templateLine = Take(data, size, Capacity);
  state.externalCount = countBefore;

  ModelLine model;
  for (unsigned char c : state.templateLine) model.Append(c);
  std::uint64_t modelCount = countBefore;
  ModelPass(model, "@1@", state.colourCode[0], nullptr);
  ModelPass(model, "@2@", state.colourCode[1], nullptr);
  ModelPass(model, "@3@", state.colourCode[2], nullptr);
  ModelPass(model, "@E@", state.externalPath, &modelCount);

  rux::SubstituteTokens(state);

  const std::string expected(reinterpret_cast<const char*>(model.at + 1),
                             static_cast<std::size_t>(model.length));
  if (state.templateLine != expected || state.externalCount != modelCount) abort();
  return 0;
}
