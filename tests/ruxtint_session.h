#pragma once

// Test support for whole-program runs of ruxtint at the terminal: the
// answers and picks a user gives, typed into the real program in a
// pseudo-terminal.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tests/pty_terminal.h"

namespace rux::test {

inline constexpr char LocationPrompt[] = "Location of Pcbtext: ";
inline constexpr char ExternalPrompt[] = "Path to place external files in: ";

inline bool PromptShown(const PtyTerminal& t, int row, const std::string& prompt) {
  return t.Text(row, 1, static_cast<int>(prompt.size())) == prompt &&
         t.Cursor() == CursorPosition{row, static_cast<int>(prompt.size()) + 1};
}

// The screen column of palette block `block` (0 to 15).
inline int BlockColumn(int block) { return 7 + 4 * block; }

inline std::string Padded(std::string text, int width = 80) {
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

inline bool PaletteShown(const PtyTerminal& t) {
  return t.Cell(14, BlockColumn(15)).glyph == U'\u25A0';
}

// Waits for the prompt of `row`, types `answer` (UTF-8, as a terminal sends
// it) and Enter.
inline void TypeAnswer(PtyTerminal& t, int row, const std::string& prompt,
                       const std::string& answer) {
  ASSERT_TRUE(t.WaitFor([&] { return PromptShown(t, row, prompt); })) << t.Row(row);
  t.Type(answer);
  t.Enter();
}

// Waits for the picker of `slot`, moves the caret `block` times to the
// right from block 0 and takes it.
inline void PickBlock(PtyTerminal& t, int slot, int block) {
  const std::string header = "----( Color " + std::to_string(slot) + " )";
  ASSERT_TRUE(t.WaitFor([&] {
    return t.Text(13, 1, static_cast<int>(header.size())) == header && t.Cell(15, 7).glyph == U'^';
  })) << t.Row(13);
  for (int step = 0; step < block; ++step) t.Right();
  t.Enter();
}

// A whole interactive run: both answers, then the three picks.
inline int RunAtTheTerminal(const std::string& binary, const std::string& directory,
                            const std::string& textDirectory, const std::string& externalDirectory,
                            const std::array<int, 3>& blocks,
                            std::vector<std::pair<std::string, std::string>> env = {}) {
  PtyTerminal t(PtyTerminal::Options{binary, directory, std::move(env), 80, 25});
  TypeAnswer(t, 5, LocationPrompt, textDirectory);
  TypeAnswer(t, 6, ExternalPrompt, externalDirectory);
  EXPECT_TRUE(t.WaitFor([&] { return PaletteShown(t); })) << t.Row(6) << "\n" << t.Row(7);
  for (int slot = 1; slot <= 3; ++slot) PickBlock(t, slot, blocks[slot - 1]);
  return t.WaitExit();
}

}  // namespace rux::test
