/*
 * Feeds raw command-line elements to the parser and checks how they are sorted into arguments,
 * options and at most one slip. The parse hands back a reading and neither prints nor exits, so
 * help, version and error cases are checked like ordinary ones. One table drives most of the
 * checks against a single set of known options. The remaining tests cover a second command name,
 * lookup in a CommandLine filled by hand, and the layout of the help text.
 */
#include "common/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace rux {
namespace {

using Outcome = CommandLineReading::Outcome;
using Options = std::vector<std::pair<std::string, std::string>>;

// One option of each shape: a flag, one with a value, and one with a value and a letter. "help"
// and "version" are missing on purpose: rows that expect them to be recognised show that the
// parser adds them itself.
const OptionSpec KnownOptions[] = {{"utf8", false}, {"range", true}, {"output", true, 'o'}};

// Rows are filled by position, so the order of the fields matters. The elements are views into
// string literals, which outlive the table; a view of a temporary string would dangle.
struct ReadCase {
  const char* name;
  std::vector<std::string_view> elements;
  Outcome outcome;
  // Filled for a slip too: after the unknown "--x", the later "PCBTEXT" is still expected here.
  std::vector<std::string> arguments;
  // Repeats stay in, in the order given; a letter is recorded under the full name, so "-o" appears
  // as "output".
  Options options;
  // Empty for each outcome but Slip, even when help overrides an unknown option before it.
  std::string slip;
};

// In "--range 1 --utf8=1 --y" the "1" goes to range, "--utf8=1" becomes the slip, and "--y" does
// not replace it, so only range is left among the options.
TEST(ParseCommandLineTest, ReadsArgumentsOptionsAndSlips) {
  // The literal after "\xff" is split off because a hex escape swallows every hex digit that
  // follows, and "c", "a" and "f" are such digits.
  const std::vector<ReadCase> cases = {
      {"nothing", {}, Outcome::Run, {}, {}, ""},
      {"blank and control elements are passed over",
       {"", "   ", "\t\x01 "},
       Outcome::Run,
       {},
       {},
       ""},
      {"a name with blanks stays whole",
       {"my board/PCBTEXT.TXT", "second"},
       Outcome::Run,
       {"my board/PCBTEXT.TXT", "second"},
       {},
       ""},
      {"trimmed at both ends only", {" \t A  B\x1f\r\n"}, Outcome::Run, {"A  B"}, {}, ""},
      {"bytes above 127 are not trimmed",
       {"\xff"
        "caf\xe9\xa0"},
       Outcome::Run,
       {"\xff"
        "caf\xe9\xa0"},
       {},
       ""},
      {"a single dash is an argument", {"-", "-x"}, Outcome::Run, {"-", "-x"}, {}, ""},
      {"flag before and after the name",
       {"--utf8", "PCBTEXT", "--utf8"},
       Outcome::Run,
       {"PCBTEXT"},
       {{"utf8", ""}, {"utf8", ""}},
       ""},
      {"value after an equals sign, kept whole",
       {"--range=1-5=x", "F"},
       Outcome::Run,
       {"F"},
       {{"range", "1-5=x"}},
       ""},
      {"empty value after an equals sign", {"--range="}, Outcome::Run, {}, {{"range", ""}}, ""},
      {"value as the next element, untrimmed and whatever it holds",
       {"--range", " --utf8 ", "--range", ""},
       Outcome::Run,
       {},
       {{"range", " --utf8 "}, {"range", ""}},
       ""},
      {"a trimmed option is still an option", {" --utf8\t"}, Outcome::Run, {}, {{"utf8", ""}}, ""},
      {"double dash ends the options",
       {"--", "--utf8", "--help", "--", "--x"},
       Outcome::Run,
       {"--utf8", "--help", "--", "--x"},
       {},
       ""},
      {"unknown option before the name",
       {"--x", "PCBTEXT"},
       Outcome::Slip,
       {"PCBTEXT"},
       {},
       "unknown option --x (try ruxd --help)"},
      {"unknown option after the name, with a value",
       {"PCBTEXT", "--utf-8=yes"},
       Outcome::Slip,
       {"PCBTEXT"},
       {},
       "unknown option --utf-8 (try ruxd --help)"},
      {"options are named in full and in their case",
       {"--UTF8", "--utf"},
       Outcome::Slip,
       {},
       {},
       "unknown option --UTF8 (try ruxd --help)"},
      {"the first slip is the one told",
       {"--range", "1", "--utf8=1", "--y"},
       Outcome::Slip,
       {},
       {{"range", "1"}},
       "option --utf8 takes no value (try ruxd --help)"},
      {"a missing value at the end",
       {"F", "--range"},
       Outcome::Slip,
       {"F"},
       {},
       "option --range needs a value (try ruxd --help)"},
      {"help after the name",
       {"PCBTEXT", "--help"},
       Outcome::Help,
       {"PCBTEXT"},
       {{"help", ""}},
       ""},
      {"help wins over a slip and a version after it",
       {"--x", "--help", "--version"},
       Outcome::Help,
       {},
       {{"help", ""}, {"version", ""}},
       ""},
      {"version first wins",
       {"--version", "--help"},
       Outcome::Version,
       {},
       {{"version", ""}, {"help", ""}},
       ""},
      {"help with a value is a slip",
       {"--help=all"},
       Outcome::Slip,
       {},
       {},
       "option --help takes no value (try ruxd --help)"},
      {"help consumed as a value does not answer",
       {"--range", "--help"},
       Outcome::Run,
       {},
       {{"range", "--help"}},
       ""},
      {"a letter stands for its option, the value next and untrimmed",
       {"-o", " page.html", "F", "--output=last"},
       Outcome::Run,
       {"F"},
       {{"output", " page.html"}, {"output", "last"}},
       ""},
      {"only the letter alone is the option",
       {"-o=x", "-ox", "-O", "--", "-o", "x"},
       Outcome::Run,
       {"-o=x", "-ox", "-O", "-o", "x"},
       {},
       ""},
      {"a letter without its value",
       {"F", "-o"},
       Outcome::Slip,
       {"F"},
       {},
       "option --output needs a value (try ruxd --help)"},
      {"-h is the help, wherever it stands before --",
       {"F", " -h "},
       Outcome::Help,
       {"F"},
       {{"help", ""}},
       ""},
      {"only -h alone is the help",
       {"-hx", "-H", "-h=x", "--", "-h"},
       Outcome::Run,
       {"-hx", "-H", "-h=x", "-h"},
       {},
       ""},
      {"an empty option name is unknown",
       {"--=x"},
       Outcome::Slip,
       {},
       {},
       "unknown option -- (try ruxd --help)"},
  };
  for (const ReadCase& c : cases) {
    // Names the row in a failure message, as all rows share the same lines below.
    SCOPED_TRACE(c.name);
    CommandLineReading reading = ParseCommandLine(c.elements, KnownOptions, "ruxd");
    // EXPECT rather than ASSERT, so one bad row shows all its differences and later rows still
    // run.
    EXPECT_EQ(reading.outcome, c.outcome);
    EXPECT_EQ(reading.line.arguments, c.arguments);
    EXPECT_EQ(reading.line.options, c.options);
    EXPECT_EQ(reading.slip, c.slip);
  }
}

TEST(ParseCommandLineTest, ProgramWithoutOptionsKnowsOnlyTheHostOnes) {
  const std::vector<std::string_view> elements = {"--utf8", "F"};
  // The empty list leaves "--utf8" unknown, and the other command name must turn up in the hint.
  CommandLineReading reading = ParseCommandLine(elements, {}, "ruxc");
  EXPECT_EQ(reading.outcome, Outcome::Slip);
  EXPECT_EQ(reading.slip, "unknown option --utf8 (try ruxc --help)");
}

TEST(CommandLineTest, ValueIsTheLastGivenAndHasSeesFlags) {
  CommandLine line;
  // "range" stands twice, with another option between, so a lookup that stops at the first match
  // would give "1-2" instead of "7".
  line.options = {{"range", "1-2"}, {"utf8", ""}, {"range", "7"}};
  EXPECT_EQ(line.Value("range"), "7");
  // A flag that was given yields an empty text, while an option not given yields no value at all;
  // callers can tell the two apart.
  EXPECT_EQ(line.Value("utf8"), "");
  EXPECT_EQ(line.Value("html"), std::nullopt);
  EXPECT_TRUE(line.Has("utf8"));
  EXPECT_FALSE(line.Has("html"));
}

TEST(HelpTextTest, ListsTheProgramsOptionsThenTheHostOnesInOneColumn) {
  // "--range A-B" is the widest entry with 11 characters, so texts start two blanks after it:
  // "--utf8", with 6, is followed by 7 blanks.
  const OptionHelp options[] = {{"--range A-B", "records A to B"}, {"--utf8", "UTF-8"}};
  const std::string text = HelpText({"ruxv", "USAGE: RUXV FILE", "Shows FILE.", options});
  EXPECT_EQ(text,
            "USAGE: RUXV FILE\n\nShows FILE.\n\nOptions:\n"
            "  --range A-B  records A to B\n"
            "  --utf8       UTF-8\n"
            "  -h, --help   show this help and exit\n"
            "  --version    show the version and exit\n"
            "\nThe manual page tells the whole story: man ruxv\n");
}

}  // namespace
}  // namespace rux
