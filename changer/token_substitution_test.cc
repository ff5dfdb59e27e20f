#include "changer/token_substitution.h"

#include <gtest/gtest.h>

#include <string>

namespace rux {
namespace {

ChangerState StateWith(std::string externalPath) {
  ChangerState state;
  state.colourCode = {"@X0A", "@X0B", "@X0C"};
  state.externalPath = std::move(externalPath);
  return state;
}

struct SubstitutionCase {
  const char* before;
  const char* after;
  std::uint64_t replacedPaths;
};

// Lines whose outcome the fixed bound of each pass decides; templates in use
// depend on every one of these, quirks included.
const SubstitutionCase BoundCases[] = {
    {"@1@@1@@1@@1@", "@X0A@X0A@X0A@1@", 0},         // fourth token moved beyond n = 12
    {"@1@@1@@1@@1@a", "@X0A@X0A@X0A@X0Aa", 0},      // one more character: examined at 13
    {"@1@@1@@1@", "@X0A@X0A@X0A", 0},               // last token examined at position 9
    {"@2@@1@@1@@1@@1@", "@X0B@X0A@X0A@X0A@1@", 0},  // "@1@" pass first misses the last one
    {"@1@1@", "@X0A1@", 0},                         // shared character: the left token wins
    {"@1@E@", "@X0AE@", 0},                         // "@1@" takes the "@" of "@E@"
    {"@3@1@", "@X0CX0A", 0},                        // code's "@" completes a later "@3@"
    {"ab@1", "ab@1", 0},                            // a token needs all three characters
    {"", "", 0},
    {"@e@ @x@ @E", "@e@ @x@ @E", 0},  // case matters; no partial token
    {"a@E@b", "aP\\b", 1},
    {"@1@@E@@2@@3@", "@X0AP\\@X0B@X0C", 1},
};

TEST(SubstituteTokens, KeepsTheOutcomeOfTheFixedBound) {
  for (const SubstitutionCase& c : BoundCases) {
    ChangerState state = StateWith("P\\");
    state.templateLine = c.before;
    SubstituteTokens(state);
    EXPECT_EQ(state.templateLine, c.after) << "before: " << c.before;
    EXPECT_EQ(state.externalCount, c.replacedPaths) << "before: " << c.before;
  }
}

TEST(ReplaceToken, OnePassReplacesOnlyItsOwnToken) {
  ChangerState state = StateWith("P\\");
  state.templateLine = "@2@@1@@E@@2@";
  ReplaceToken(state, "@2@");
  EXPECT_EQ(state.templateLine, "@X0B@1@@E@@X0B");
  EXPECT_EQ(state.externalCount, 0u);
}

struct PathCase {
  const char* externalPath;
  const char* after;
  std::uint64_t replacedPaths;
};

TEST(SubstituteTokens, TwoExternalTokensDependOnThePathLength) {
  // n = 6: the second token is still examined while the path has at most
  // 5 characters; a longer one pushes it beyond the bound.
  const PathCase cases[] = {
      {"D\\", "D\\D\\", 2},
      {"DIR\\", "DIR\\DIR\\", 2},
      {"DIRS\\", "DIRS\\DIRS\\", 2},
      {"DIRSS\\", "DIRSS\\@E@", 1},
      {"C:\\BOARD\\DISPLAY\\", "C:\\BOARD\\DISPLAY\\@E@", 1},
  };
  for (const PathCase& c : cases) {
    ChangerState state = StateWith(c.externalPath);
    state.templateLine = "@E@@E@";
    SubstituteTokens(state);
    EXPECT_EQ(state.templateLine, c.after) << "path: " << c.externalPath;
    EXPECT_EQ(state.externalCount, c.replacedPaths) << "path: " << c.externalPath;
  }
}

TEST(SubstituteTokens, PathHoldingTheTokenIsMatchedAgainUpToTheBound) {
  ChangerState state = StateWith("x@E@\\");
  state.templateLine = "@E@abcdef";  // n = 9
  SubstituteTokens(state);
  EXPECT_EQ(state.externalCount, 9u);
  EXPECT_EQ(state.templateLine, "xxxxxxxxx@E@\\\\\\\\\\\\\\\\\\abcdef");
  EXPECT_EQ(state.templateLine.size(), 27u);
}

TEST(SubstituteTokens, LineNeverGrowsBeyondTheCapacity) {
  const std::string head(252, 'a');
  struct CapCase {
    std::string before;
    const char* externalPath;
    std::string after;
    std::uint64_t replacedPaths;
  };
  const CapCase cases[] = {
      // a colour code at 253-255 loses its hex digit
      {head + "@1@", "P\\", head + "@X0", 0},
      // a path of 2 characters shortens the line to 254
      {head + "@E@", "Z\\", head + "Z\\", 1},
      // a long path is cut short, and still counted
      {head + "@E@", "C:\\BOARD\\", head + "C:\\", 1},
      // a token pushed beyond 255 is lost with the characters around it
      {"@E@" + std::string(246, 'b') + "@E@" + "ccc", "ABCDEFGHI\\",
       "ABCDEFGHI\\" + std::string(245, 'b'), 1},
  };
  for (const CapCase& c : cases) {
    ChangerState state = StateWith(c.externalPath);
    state.templateLine = c.before;
    SubstituteTokens(state);
    EXPECT_EQ(state.templateLine, c.after) << "path: " << c.externalPath;
    EXPECT_LE(state.templateLine.size(), 255u);
    EXPECT_EQ(state.externalCount, c.replacedPaths) << "path: " << c.externalPath;
  }
}

TEST(SubstituteTokens, CountsExternalTokensWithoutWrapping) {
  ChangerState state = StateWith("P\\");
  for (int line = 0; line < 100; ++line) {
    state.templateLine = "@E@ @E@ @E@";
    SubstituteTokens(state);
    ASSERT_EQ(state.templateLine, "P\\ P\\ P\\");
  }
  EXPECT_EQ(state.externalCount, 300u);
}

}  // namespace
}  // namespace rux
