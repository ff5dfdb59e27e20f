/*
 * Drives the two setup prompts with scripted keys over a scratch directory of real files, then
 * checks the screen, the arguments the interpreter got and what lies on disk. Answers are typed
 * ahead, each ended by "\r"; a prompt that asks once more than there are answers makes the device
 * throw ScriptExhausted, which shows that the last one was refused. COMSPEC decides who makes the
 * external directory: a fake interpreter whose calls are recorded, or the host itself when it is
 * not set. The location prompt stands on row 5, the path prompt on row 6 and the reason for a
 * refusal on row 7.
 */
#include "changer/setup_prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "changer/console/scripted_device.h"
#include "changer/file_probe.h"
#include "changer/interpreter.h"
#include "changer/screen_observer.h"
#include "changer/setup_prompts_test.h"
#include "platform/host_path.h"
#include "platform/host_variable.h"
#include "platform/scratch_directory.h"

namespace rux {
namespace {

TEST_F(SetupPromptsTest, ProbeOpenTellsMissingFromUnopenable) {
  fs::create_directory("boards");
  Touch("boards/pcbtext");
  fs::create_directory("boards/pcbdir");
  struct Case {
    const char* name;
    ProbeOutcome outcome;
    int error;
  } cases[] = {
      {"boards\\pcbtext", ProbeOutcome::Opened, 0},
      {"BOARDS\\PCBTEXT", ProbeOutcome::Opened, 0},
      {"boards\\missing", ProbeOutcome::Missing, 0},
      {"nowhere\\pcbtext", ProbeOutcome::Missing, 0},
      {"boards\\...\\pcbtext", ProbeOutcome::Missing, 0},
      // There, but not a file that can be read: told apart from a miss.
      {"boards\\pcbdir", ProbeOutcome::Failed, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at a value no case expects, so a failed probe that leaves it unset is noticed.
    int error = -1;
    EXPECT_EQ(ProbeOpen(c.name, error), c.outcome);
    // The number is compared for Failed alone; the 0 of the other cases only fills the field.
    if (c.outcome == ProbeOutcome::Failed) {
      EXPECT_EQ(error, c.error);
    }
  }
}

TEST_F(SetupPromptsTest, LocationPromptRepeatsUntilPcbtextOpens) {
  fs::create_directory("Boards");
  Touch("Boards/pcbtext");
  // Starting in another colour than light grey shows that the prompt sets its own, on the cleared
  // blanks of the row as well as on the text.
  Console console = MakeConsole(0x08);
  ScreenObserver screen(console);
  device_.Type("no-such-directory\r");
  device_.Type("BOARDS\r");

  AskTextLocation(console, screen);

  EXPECT_TRUE(device_.keys.empty());
  // The first key of the second answer was read on a freshly cleared row.
  const std::size_t secondAnswerRead = std::string("no-such-directory\r").size();
  // The device keeps one grid for each key read. The first answer takes 18 reads with its Enter,
  // indexes 0 to 17, so index 18 is the screen just before the B of "BOARDS".
  ASSERT_GT(device_.shownAtRead.size(), secondAnswerRead);
  EXPECT_EQ(RowText(device_.shownAtRead[0], 5), "Location of Pcbtext:");
  EXPECT_EQ(RowText(device_.shownAtRead[secondAnswerRead], 5), "Location of Pcbtext:");
  const ScreenGrid& grid = console.Grid();
  EXPECT_EQ(RowText(grid, 5), "Location of Pcbtext: BOARDS");
  for (int column = 1; column <= Columns; ++column)
    EXPECT_EQ(grid.At(column, 5).attribute, LightGreyOnBlack) << "column " << column;
  EXPECT_EQ(grid.cursorColumn, 1);
  EXPECT_EQ(grid.cursorRow, 6);
}

TEST_F(SetupPromptsTest, EmptyLocationProbesTheRootNotTheCurrentDirectory) {
  // An empty answer probes "\pcbtext", so on such a host it would be accepted and the script would
  // not run out.
  if (fs::exists("/pcbtext")) GTEST_SKIP() << "the host has a /pcbtext";
  // A decoy: were the name taken from the current directory, this file would open and end the
  // prompt.
  Touch("pcbtext");
  Console console = MakeConsole();
  ScreenObserver screen(console);
  device_.Type("\r");
  EXPECT_THROW(AskTextLocation(console, screen), ScriptExhausted);
  EXPECT_EQ(RowText(console.Grid(), 5), "Location of Pcbtext:");
}

TEST_F(SetupPromptsTest, LocationNamesLongerThan79CharactersNameNoFile) {
  // 72 characters and "\pcbtext" make 80: no file is probed under a cut
  // name, not even when "pcbtex", the cut one, is there.
  const std::string tooLong(72, 'a');
  fs::create_directory(tooLong);
  // With both the full and the cut name on disk, probing either one would wrongly accept the first
  // answer and leave the second unread.
  Touch(fs::path(tooLong) / "pcbtext");
  Touch(fs::path(tooLong) / "pcbtex");
  // 71 and 8 make 79, the longest name there is.
  const std::string longest(71, 'b');
  fs::create_directory(longest);
  Touch(fs::path(longest) / "pcbtext");

  Console console = MakeConsole();
  ScreenObserver screen(console);
  device_.Type(tooLong + "\r");
  device_.Type(longest + "\r");
  AskTextLocation(console, screen);

  EXPECT_TRUE(device_.keys.empty());
  // 72 letters and Enter are indexes 0 to 72, so the second answer starts at 73.
  const std::size_t secondAnswerRead = tooLong.size() + 1;
  ASSERT_GT(device_.shownAtRead.size(), secondAnswerRead);
  // The reason is longer than the row shows: just its first 79 characters are compared.
  EXPECT_EQ(RowText(device_.shownAtRead[secondAnswerRead], 7),
            ("Cannot open pcbtext (name longer than 79 characters): " + tooLong).substr(0, 79));
  // The reason is gone once the next answer has been given.
  EXPECT_EQ(RowText(console.Grid(), 7), "");
}

// One body serves both prompts: the case's answer is refused, then a good one follows, and row 7
// is looked at in between. For "nowhere" the second answer starts at read 8, and read 13 is the
// Enter after "board".
TEST_P(RepeatedPromptReason, ShownOnRow7UntilTheNextAnswer) {
  const ReasonCase& test = GetParam();
  fs::create_directory("board");
  Touch("board/pcbtext");
  fs::create_directories("odd/pcbtext");  // a directory where the file should be
  if (fs::exists("/pcbtext")) GTEST_SKIP() << "the host has a /pcbtext";
  const fs::path script = MakeFakeInterpreter();
  const std::string missing = JoinHostPath(dir_.string(), "no-such-interpreter");
  // Matters to the path prompt alone; the location prompt starts no interpreter.
  SetHostVariable("COMSPEC", test.interpreterMissing ? missing : script.string());
  Console console = MakeConsole();
  ScreenObserver screen(console);
  const std::string& answer = test.answer;
  const std::string good = test.location ? "board" : "ext";
  device_.Type(answer + "\r");
  device_.Type(good + "\r");
  ChangerState state;

  if (test.location) {
    AskTextLocation(console, screen);
  } else {
    // The good answer cannot start a missing interpreter: the script runs out.
    try {
      AskExternalPath(console, state, screen);
    } catch (const ScriptExhausted&) {
    }
  }

  // A "%s" in the expected text stands for the interpreter's path, which is known only once the
  // scratch directory exists.
  std::string reason = test.reason;
  if (const std::size_t at = reason.find("%s"); at != std::string::npos)
    reason.replace(at, 2, missing);
  const std::size_t secondAnswerRead = answer.size() + 1;
  // Makes sure that the Enter of the second answer was read too, since its index is used below.
  ASSERT_GT(device_.shownAtRead.size(), secondAnswerRead + good.size());
  // While the next answer is typed, to its last key.
  EXPECT_EQ(RowText(device_.shownAtRead[secondAnswerRead], 7), reason.substr(0, 79));
  EXPECT_EQ(RowText(device_.shownAtRead[secondAnswerRead + good.size()], 7), reason.substr(0, 79));
  // With a missing interpreter "ext" is refused as well, so its reason is still on the row at the
  // end.
  if (!test.interpreterMissing) {
    EXPECT_EQ(RowText(console.Grid(), 7), "");
  }
  EXPECT_EQ(RowText(console.Grid(), 8), "") << "one line only";
}

// The flag after the name picks the prompt, true for the location and false for the external path;
// a last true makes COMSPEC name a missing file. GoogleTest builds the test names from the first
// field, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Reasons, RepeatedPromptReason,
    ::testing::Values(
        ReasonCase{"no_directory", true, "nowhere",
                   "Cannot open pcbtext (not there): nowhere\\pcbtext"},
        ReasonCase{"empty_probes_the_root", true, "", "Cannot open pcbtext (not there): \\pcbtext"},
        ReasonCase{"not_a_file", true, "odd",
                   "Cannot open pcbtext (access denied, error 5): odd\\pcbtext"},
        ReasonCase{
            "long_name", true, std::string(100, 'n'),
            "Cannot open pcbtext (name longer than 79 characters): " + std::string(100, 'n')},
        ReasonCase{"empty_path", false, "", "No path given: there is no directory to make"},
        ReasonCase{"path_over_120", false, std::string(121, 'p'),
                   "Path longer than 120 characters: the command that makes it would cut it"},
        ReasonCase{"interpreter_missing", false, "ext",
                   "Cannot start the interpreter (file not found, error 2): %s", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct InterpreterCase {
  const char* name;
  std::string answer;
  std::string mdArgument;  // what the interpreter receives after "/C" "md"
  // The answer with one more backslash, even when it already ends in one: "ext\" becomes "ext\\".
  std::string externalPath;
};

// GoogleTest finds this by its name and parameter types, and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const InterpreterCase& test, std::ostream* out) { *out << test.name; }

// Joins the scratch directory and console of SetupPromptsTest to a parameter, so that each case
// starts from a fresh directory.
class ExternalPathArguments : public SetupPromptsTest,
                              public ::testing::WithParamInterface<InterpreterCase> {};

TEST_P(ExternalPathArguments, InterpreterGetsTheAnswerAsOneArgument) {
  const InterpreterCase& test = GetParam();
  const fs::path script = MakeFakeInterpreter();
  SetHostVariable("COMSPEC", script.string());
  // A drive that is mapped: the answer still goes to the interpreter as typed.
  SetHostVariable("RUX_DRIVE_C", dir_.string());
  Console console = MakeConsole();
  ScreenObserver screen(console);
  console.SetForeground(3);  // the prompt keeps whatever colour is set
  device_.Type(test.answer + "\r");
  ChangerState state;

  AskExternalPath(console, state, screen);

  EXPECT_TRUE(device_.keys.empty());
  // One call with three arguments: blanks, quotes and shell characters in the answer neither split
  // it nor get expanded.
  EXPECT_EQ(Calls(script), (std::vector<std::vector<std::string>>{{"/C", "md", test.mdArgument}}));
  EXPECT_EQ(state.externalPath, test.externalPath);
  // The prompt's first cell still has colour 3, as AskExternalPath sets none itself.
  EXPECT_EQ(console.Grid().At(1, 6).attribute, 0x03);
}

// 120 characters: "/C md " and the answer make 126, the most the
// interpreter is given.
const std::string LongAnswer = std::string(60, 'L') + std::string(60, 'M');

INSTANTIATE_TEST_SUITE_P(
    Answers, ExternalPathArguments,
    ::testing::Values(
        InterpreterCase{"plain", "ext", "ext", "ext\\"},
        InterpreterCase{"dos_path", "C:\\BBS\\Ext", "C:\\BBS\\Ext", "C:\\BBS\\Ext\\"},
        InterpreterCase{"trailing_backslash", "ext\\", "ext\\", "ext\\\\"},
        InterpreterCase{"blanks_and_metacharacters", "my dir; rm -rf $HOME | x & `y` \"q\" 'r' *",
                        "my dir; rm -rf $HOME | x & `y` \"q\" 'r' *",
                        "my dir; rm -rf $HOME | x & `y` \"q\" 'r' *\\"},
        InterpreterCase{"longest_that_fits", LongAnswer, LongAnswer, LongAnswer + "\\"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty answer is refused only after the interpreter has been run, and "md" then comes with no
// third argument rather than an empty one.
TEST_F(SetupPromptsTest, EmptyExternalPathRunsTheInterpreterAndAsksAgain) {
  const fs::path script = MakeFakeInterpreter();
  SetHostVariable("COMSPEC", script.string());
  Console console = MakeConsole();
  ScreenObserver screen(console);
  device_.Type("\r");
  device_.Type("ext\r");
  ChangerState state;

  AskExternalPath(console, state, screen);

  EXPECT_EQ(Calls(script),
            (std::vector<std::vector<std::string>>{{"/C", "md"}, {"/C", "md", "ext"}}));
  EXPECT_EQ(state.externalPath, "ext\\");
  // The row is cleared before each prompt, so only the second answer stands on it.
  EXPECT_EQ(RowText(console.Grid(), 6), "Path to place external files in: ext");
}

// A COMSPEC that names no program is not the same as none at all: were the directory made by the
// host instead, "ext" would be accepted and nothing thrown.
TEST_F(SetupPromptsTest, InterpreterThatCannotStartKeepsAsking) {
  SetHostVariable("COMSPEC", (dir_ / "no-such-interpreter").string());
  Console console = MakeConsole();
  ScreenObserver screen(console);
  device_.Type("ext\r");
  ChangerState state;

  EXPECT_THROW(AskExternalPath(console, state, screen), ScriptExhausted);
  EXPECT_EQ(RowText(console.Grid(), 6), "Path to place external files in:");
  // The path is stored only on success, so a refused answer leaves it empty.
  EXPECT_EQ(state.externalPath, "");
}

TEST_F(SetupPromptsTest, InterpreterNameIsCutTo79Characters) {
  // The 1 is for the separator before the script's name.
  const std::size_t dirLength = dir_.string().size() + 1;
  ASSERT_LT(dirLength, 70u);
  // Fills the path up to exactly 79 characters: with a `dirLength` of 31 the name gets 48. The
  // limit of 70 above leaves at least 10 for it.
  const fs::path script = MakeFakeInterpreter(std::string(79 - dirLength, 'c'));
  ASSERT_EQ(script.string().size(), 79u);
  SetHostVariable("COMSPEC", script.string() + "-beyond-the-cut");
  Console console = MakeConsole();
  ScreenObserver screen(console);
  device_.Type("ext\r");
  ChangerState state;

  AskExternalPath(console, state, screen);

  // The name in COMSPEC as a whole does not exist, so a recorded call means that the first 79
  // characters were started.
  EXPECT_EQ(Calls(script).size(), 1u);
}

TEST_F(SetupPromptsTest, AnswerOver120CharactersStartsNoInterpreter) {
  const fs::path script = MakeFakeInterpreter();
  SetHostVariable("COMSPEC", script.string());
  Console console = MakeConsole();
  ScreenObserver screen(console);
  // 121 characters, which with "/C md " make 127, one more than the interpreter is given.
  device_.Type(LongAnswer + "x\r");
  device_.Type("ext\r");
  ChangerState state;

  AskExternalPath(console, state, screen);

  EXPECT_EQ(Calls(script), (std::vector<std::vector<std::string>>{{"/C", "md", "ext"}}));
  EXPECT_EQ(state.externalPath, "ext\\");
  // The name without its last x is the directory that a command cut to 126 characters would have
  // made.
  EXPECT_FALSE(fs::exists(LongAnswer));
}

// The screen's observer, but with the interpreter's words on standard error.
class WordsOnStandardError : public ScreenObserver {
 public:
  using ScreenObserver::ScreenObserver;
  // AskExternalPath passes this on to MakeExternalDirectory, so the override alone moves the
  // interpreter's words off the screen.
  ChildOutput ChildOutputTo() const override { return ChildOutput::StandardError; }
};

TEST_F(SetupPromptsTest, InterpreterRunsWithTheConsoleHandedOverAndNothingOfItInTheGrid) {
  const fs::path script = MakeFakeInterpreter();
  SetHostVariable("COMSPEC", script.string());
  Console console = MakeConsole();
  WordsOnStandardError observer(console);
  device_.Type("ext\r");
  ChangerState state;

  // Redirects the descriptor itself, so what a child process writes is caught as well.
  testing::internal::CaptureStderr();
  AskExternalPath(console, state, observer);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "first line\nsecond line\n");

  // One child was run, so the console is handed over once and taken back once.
  EXPECT_EQ(device_.suspends, 1);
  EXPECT_EQ(device_.resumes, 1);
  // Looks at each grid the device kept, not just the last: words drawn and then cleared again
  // would show here.
  for (const ScreenGrid& grid : device_.grids) {
    EXPECT_EQ(RowText(grid, 7), "");
    EXPECT_EQ(RowText(grid, 8), "");
  }
  EXPECT_EQ(console.Grid().cursorColumn, 1);
  // AskExternalPath goes to row 7 to clear it after the interpreter has run, and leaves the cursor
  // there when the answer is accepted.
  EXPECT_EQ(console.Grid().cursorRow, 7);
}

TEST_F(SetupPromptsTest, WithoutComspecTheHostMakesTheDirectory) {
  fs::create_directory("Boards");
  struct Case {
    std::string answer;
    fs::path made;
  };
  // Semicolon, "$(", backquotes and a leading "-" are plain characters of a name here, since no
  // shell or command line reads them.
  const std::vector<Case> cases = {
      {"Made", "Made"},
      {"BOARDS\\Ext", "Boards/Ext"},
      {"a;b $(x) `y`", "a;b $(x) `y`"},
      {"-rf", "-rf"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.answer);
    // A device and console of its own for each case, so that no unread key or old screen carries
    // over to the next.
    ScriptedDevice device;
    Console console(device, Columns, Rows, LightGreyOnBlack, [] { throw BreakTaken{}; });
    ScreenObserver screen(console);
    device.Type(test.answer + "\r");
    ChangerState state;
    AskExternalPath(console, state, screen);
    EXPECT_TRUE(fs::is_directory(test.made));
    EXPECT_EQ(state.externalPath, test.answer + "\\");
  }
  // The backslash parts names, and an existing directory is found in any case.
  EXPECT_EQ(scratch_.Entries(), (std::set<std::string>{"-rf", "Boards", "Made", "a;b $(x) `y`"}));
  EXPECT_EQ(scratch_.Entries("Boards"), (std::set<std::string>{"Ext"}));
}

TEST_F(SetupPromptsTest, WithoutComspecAnExistingDirectoryIsAccepted) {
  fs::create_directory("ext");
  Touch("ext/keep");
  Console console = MakeConsole();
  ScreenObserver screen(console);
  device_.Type("\r");  // an empty answer still asks again
  device_.Type("EXT\r");
  ChangerState state;

  AskExternalPath(console, state, screen);

  EXPECT_TRUE(device_.keys.empty());
  // The path keeps the case as typed, though the directory found is "ext".
  EXPECT_EQ(state.externalPath, "EXT\\");
  // Accepting the directory must leave its contents alone.
  EXPECT_TRUE(fs::exists("ext/keep"));
  EXPECT_EQ(RowText(console.Grid(), 7), "");
}

// Writing into the templates' own directory would replace every template
// with its own substituted first line: refused at the prompt, however it is
// spelt, as soon as the template asks for external files, and only then.
TEST_F(SetupPromptsTest, TheTemplatesOwnDirectoryIsRefusedWhenExternalFilesAreDue) {
  fs::create_directory("ext");
  fs::create_directory("out");
  const std::string header = [] {
    std::string lines;
    // These eleven lines hold the marker too but ask for no files: with "none" as the twelfth
    // line, the answer must be accepted.
    for (int line = 0; line < 11; ++line) lines += "header @E@\r\n";
    return lines;
  }();
  std::vector<std::string> spellings = {"ext", "EXT", ".\\Ext", "out\\..\\ext",
                                        (dir_ / "ext").string()};
  // Each host adds the spellings that only it understands, such as a symbolic link or a path
  // without its drive.
  for (std::string& spelling : HostSpellingsOfExt(dir_)) spellings.push_back(std::move(spelling));
  for (const std::string& spelling : spellings) {
    for (const bool filesDue : {true, false}) {
      SCOPED_TRACE(spelling + (filesDue ? ", files due" : ", no files"));
      // Written anew on each pass, as its twelfth line decides whether external files are due.
      std::ofstream("pcbtext.txt", std::ios::binary | std::ios::trunc)
          << header + (filesDue ? "@E@\r\n" : "none\r\n");
      RecordingDevice device;
      Console console(device, Columns, Rows, LightGreyOnBlack, [] { throw BreakTaken{}; });
      device.Type(spelling + "\r");
      // Read only when the first answer is refused; otherwise it stays in the device unread.
      device.Type("out\r");
      ScreenObserver screen(console);
      ChangerState state;
      AskExternalPath(console, state, screen);
      // The reason is cleared from row 7 once "out" is accepted, so it is looked for in all the
      // recorded grids and not on the final screen.
      const bool refused =
          std::any_of(device.grids.begin(), device.grids.end(), [](const ScreenGrid& grid) {
            return RowText(grid, 7) ==
                   "The external file path is the template directory ext, nothing written there";
          });
      EXPECT_EQ(refused, filesDue);
      EXPECT_EQ(state.externalPath, (filesDue ? std::string("out") : spelling) + "\\");
      // The prompt only checks and makes directories, so the template directory is still empty
      // whether it was refused or accepted.
      EXPECT_EQ(std::distance(fs::directory_iterator("ext"), fs::directory_iterator()), 0);
    }
  }
}

}  // namespace
}  // namespace rux
