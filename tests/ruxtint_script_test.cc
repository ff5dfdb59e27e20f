// Whole-program tests of ruxtint run from a script: the same files, byte for
// byte, as the same answers and picks give at the terminal, and the endings
// of a run that cannot go on.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/program_runner.h"
#include "tests/ruxtint_session.h"

namespace rux::test {
namespace {

namespace fs = std::filesystem;

constexpr int SlipExit = 1;
constexpr int NoTemplateExit = 2;
constexpr int AccessDenied = 5;
constexpr std::size_t RecordFileSize = 59840;
constexpr std::size_t RecordSize = 80;

// A board in a fresh directory: its text directory ("bbs" unless named,
// in the host's UTF-8) and the example templates (three external files).
void SetUpBoard(const std::string& root, const std::string& textDir = "bbs") {
  fs::create_directories(fs::path(root) / textDir);
  WriteFileBytes(fs::path(root) / textDir / "pcbtext", "board texts");
  fs::copy(EXAMPLES_DIR "/colouring", root, fs::copy_options::recursive);
}

void SetUpBoard(const TempDir& dir, const std::string& textDir = "bbs") {
  SetUpBoard(dir.path(), textDir);
}

// A template whose first `count` / `perRecord` record lines each name
// `perRecord` external files, and `count` external templates.
void SetUpManyExternalFiles(const TempDir& dir, int count, int perRecord = 1) {
  fs::create_directory(dir / "bbs");
  WriteFileBytes(dir / "bbs/pcbtext", "board texts");
  std::string listing;
  for (int line = 0; line < 11; ++line) listing += "header\r\n";
  for (int record = 1; record <= count / perRecord; ++record) {
    listing += "@1@record " + std::to_string(record) + " ";
    for (int token = 0; token < perRecord; ++token) listing += "@E@";
    listing += "\r\n";
  }
  WriteFileBytes(dir / "pcbtext.txt", listing);
  fs::create_directory(dir / "ext");
  for (int file = 1; file <= count; ++file)
    WriteFileBytes(dir / ("ext/pcbtext." + std::to_string(file)),
                   "@2@display " + std::to_string(file));
}

RunResult RunScriptIn(const std::string& directory, std::vector<std::string> arguments,
                      std::vector<std::string> environment = {}) {
  environment.push_back("LANG=C.UTF-8");
  ProgramRun run;
  run.binary = RUXTINT_BINARY;
  run.arguments = std::move(arguments);
  run.directory = directory;
  run.environment = std::move(environment);
  return RunProgram(run);
}

RunResult RunScript(const TempDir& dir, std::vector<std::string> arguments,
                    std::vector<std::string> environment = {}) {
  return RunScriptIn(dir.path(), std::move(arguments), std::move(environment));
}

// The scratch directory itself, and one in it whose name would set the
// clipboard: a host path below it is shown in the shell's $'...' form.
struct WorkingDirectory {
  std::string name;     // "" for the scratch directory
  std::string opening;  // of a host path, before the scratch directory
  std::string shown;    // after it
  std::string closing;
};
const WorkingDirectory WorkingDirectories[] = {
    {"", "", "", ""},
    {"x\x1b]52;c;YQ==\ay", "$'", "/x\\e]52;c;YQ==\\ay", "'"},
};

// The directory to run in, made below the scratch directory.
std::string MadeWorkingDirectory(const WorkingDirectory& work, const TempDir& dir) {
  std::string path = work.name.empty() ? dir.path() : dir / work.name;
  fs::create_directories(path);
  return path;
}

// How the lines show the host path `below` the working directory.
std::string ShownHostPath(const WorkingDirectory& work, const TempDir& dir,
                          const std::string& below) {
  return work.opening + fs::canonical(dir.path()).string() + work.shown + below + work.closing;
}

const std::vector<std::string> UsualAnswers = {"--text-dir", "bbs",       "--external-dir",
                                               "disp",       "--colours", "1,2,3"};

RunResult RunScript(const TempDir& dir, const std::string& textDir, const std::string& externalDir,
                    const std::string& colours, std::vector<std::string> environment = {}) {
  return RunScript(dir,
                   {"--text-dir", textDir, "--external-dir", externalDir, "--colours", colours},
                   std::move(environment));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

struct PickCase {
  const char* name;
  std::string colours;        // as given to --colours
  std::array<int, 3> blocks;  // the same picks at the terminal
  std::string externalDir;    // UTF-8, as typed and as given
  std::string textDir = "bbs";
  std::string recordPath;  // the directory as record 9 holds it, in code page 437
};

void PrintTo(const PickCase& test, std::ostream* out) { *out << test.name; }

class ScriptedAndInteractive : public ::testing::TestWithParam<PickCase> {};

TEST_P(ScriptedAndInteractive, WriteTheSameFilesByteForByte) {
  const PickCase& test = GetParam();
  TempDir scripted;
  TempDir interactive;
  SetUpBoard(scripted, test.textDir);
  SetUpBoard(interactive, test.textDir);

  const RunResult run = RunScript(scripted, test.textDir, test.externalDir, test.colours);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(RunAtTheTerminal(RUXTINT_BINARY, interactive.path(), test.textDir, test.externalDir,
                             test.blocks),
            0);

  const std::string records = ReadFileBytes(scripted / "pcbtext");
  EXPECT_EQ(records.size(), RecordFileSize);
  EXPECT_EQ(Tree(scripted.path()), Tree(interactive.path()));
  // The host's directories carry the names as typed; the board reads the
  // code page 437 bytes.
  EXPECT_TRUE(fs::is_regular_file(fs::path(scripted.path()) / test.externalDir / "pcbtext.1"));
  const std::string record9 = "0" + test.recordPath + "\\pcbtext.1";
  EXPECT_EQ(records.substr(8 * RecordSize, record9.size()), record9);
  EXPECT_TRUE(run.output.ends_with("/" + test.externalDir + ")\n")) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Picks, ScriptedAndInteractive,
    ::testing::Values(
        PickCase{"numbers", "1,15,0", {1, 15, 0}, "disp", "bbs", "disp"},
        PickCase{"all_zero", "0,0,0", {0, 0, 0}, "disp", "bbs", "disp"},
        PickCase{"names", "Light Gray,dark-grey,yellow", {7, 8, 14}, "disp", "bbs", "disp"},
        PickCase{"names_without_blanks",
                 "lightmagenta, brown ,LIGHTCYAN",
                 {13, 6, 11},
                 "DISP",
                 "bbs",
                 "DISP"},
        // 0x82 is e acute and 0xC9 a double corner in code page 437.
        PickCase{"accented_directories",
                 "white,blue,red",
                 {15, 1, 4},
                 "caf\xC3\xA9",
                 "board/caf\xC3\xA9",
                 "caf\x82"},
        PickCase{"line_drawing_in_both",
                 "1,2,3",
                 {1, 2, 3},
                 "\xE2\x95\x94"
                 "disp",
                 "\xE2\x95\x94",
                 "\xC9"
                 "disp"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RuxtintScriptTest, SummaryOnStandardOutputProgressOnStandardError) {
  for (const WorkingDirectory& work : WorkingDirectories) {
    SCOPED_TRACE(work.shown);
    TempDir dir;
    const std::string path = MadeWorkingDirectory(work, dir);
    SetUpBoard(path);
    const RunResult run = RunScriptIn(path, UsualAnswers);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "ruxtint: wrote pcbtext and 3 external display files into disp\\ (" +
                              ShownHostPath(work, dir, "/disp") + ")\n");
    EXPECT_EQ(Lines(run.errors), (std::vector<std::string>{
                                     "Compiling PCBText... " + std::string(28, '#'),
                                     "Creating external files (001/003)",
                                     "Creating external files (002/003)",
                                     "Creating external files (003/003)",
                                 }));
  }
}

// 748 records of two "@E@" each: 1,496 files, whose counter is as wide as
// its total, with the heading moved left of its ")".
TEST(RuxtintScriptTest, CounterOf1496FilesIsFourDigitsWide) {
  TempDir dir;
  SetUpManyExternalFiles(dir, 1496, 2);
  const RunResult run = RunScript(dir, "bbs", "disp", "1,2,3");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(run.output.starts_with("ruxtint: wrote pcbtext and 1496 external display files"))
      << run.output;
  std::vector<std::string> counter;
  for (const std::string& line : Lines(run.errors))
    if (line.starts_with("Creating external files")) counter.push_back(line);
  ASSERT_EQ(counter.size(), 1496u);
  EXPECT_EQ(counter[0], "Creating external files (0001/1496)");
  EXPECT_EQ(counter[998], "Creating external files (0999/1496)");
  EXPECT_EQ(counter[999], "Creating external files (1000/1496)");
  EXPECT_EQ(counter.back(), "Creating external files (1496/1496)");
  EXPECT_EQ(ReadFileBytes(dir / "disp/pcbtext.1496"), "@X02display 1496");
}

TEST(RuxtintScriptTest, InterpreterWordsGoToStandardError) {
  TempDir dir;
  SetUpBoard(dir);
  const std::string interpreter = dir / "interpreter";
  WriteFileBytes(interpreter, "#!/bin/sh\necho \"made $3\"\necho oops >&2\nmkdir \"$3\"\n");
  chmod(interpreter.c_str(), 0755);
  const RunResult run = RunScript(dir, "bbs", "disp", "1,2,3", {"COMSPEC=" + interpreter});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(run.errors.starts_with("made disp\noops\n")) << run.errors;
  EXPECT_TRUE(run.output.starts_with("ruxtint: wrote pcbtext and 3 external")) << run.output;
  EXPECT_EQ(run.output.find("made"), std::string::npos);
}

// The interpreter starts without a shell, never from a relative entry of
// PATH, and with the signal handling that ruxtint found at its start (ruxtint
// itself ignores SIGPIPE while it runs).
TEST(RuxtintScriptTest, InterpreterStartsWithoutAShellAndWithTheSignalsFoundAtStart) {
  {
    SCOPED_TRACE("a script without #!");
    TempDir dir;
    SetUpBoard(dir);
    const std::string interpreter = dir / "interpreter";
    WriteFileBytes(interpreter, "mkdir \"$3\"\n");
    chmod(interpreter.c_str(), 0755);
    const RunResult run = RunScript(dir, "bbs", "disp", "1,2,3", {"COMSPEC=" + interpreter});
    EXPECT_EQ(run.exitCode, SlipExit);
    // The reason is cut to the screen row it would have.
    const std::string reason =
        "Cannot start the interpreter (access denied, error 5): " + interpreter;
    EXPECT_EQ(run.errors, "ruxtint: " + reason.substr(0, 79) + "\n");
    EXPECT_FALSE(fs::exists(dir / "disp"));
  }
  {
    SCOPED_TRACE("a mkdir planted in the current directory, PATH with an empty entry");
    TempDir dir;
    SetUpBoard(dir);
    WriteFileBytes(dir / "mkdir", "#!/bin/sh\ntouch planted-ran\n");
    chmod((dir / "mkdir").c_str(), 0755);
    const RunResult run = RunScript(dir, "bbs", "disp", "1,2,3", {"PATH=:/usr/bin:/bin"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(fs::exists(dir / "planted-ran"));
    EXPECT_TRUE(fs::is_directory(dir / "disp"));
  }
  for (const bool ignoredByCaller : {false, true}) {
    SCOPED_TRACE(ignoredByCaller ? "SIGPIPE ignored by the caller" : "SIGPIPE at its default");
    TempDir dir;
    SetUpBoard(dir);
    const std::string interpreter = dir / "interpreter";
    WriteFileBytes(interpreter,
                   "#!/bin/sh\n"
                   "ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status)\n"
                   "if [ $((0x$ignored & 0x1000)) -ne 0 ]; then echo 'SIGPIPE ignored'; "
                   "else echo 'SIGPIPE default'; fi\n"
                   "mkdir \"$3\"\n");
    chmod(interpreter.c_str(), 0755);
    ProgramRun run;
    run.binary = "/bin/sh";
    run.arguments = {
        "-c",           std::string(ignoredByCaller ? "trap '' PIPE; " : "") + "exec \"$0\" \"$@\"",
        RUXTINT_BINARY, "--text-dir",
        "bbs",          "--external-dir",
        "disp",         "--colours",
        "1,2,3"};
    run.directory = dir.path();
    run.environment = {"LANG=C.UTF-8", "COMSPEC=" + interpreter};
    const RunResult r = RunProgram(run);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(r.errors.starts_with(ignoredByCaller ? "SIGPIPE ignored\n" : "SIGPIPE default\n"))
        << r.errors;
  }
}

struct SlipCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string error;  // the standard-error line
};

void PrintTo(const SlipCase& test, std::ostream* out) { *out << test.name; }

class ScriptSlips : public ::testing::TestWithParam<SlipCase> {};

// Refused before anything is looked at: nothing written, not even the
// directory.
TEST_P(ScriptSlips, OneLineOnStandardErrorExitOneNothingWritten) {
  const SlipCase& test = GetParam();
  TempDir dir;
  SetUpBoard(dir);
  const auto before = Tree(dir.path());
  const RunResult run = RunScript(dir, test.arguments);
  EXPECT_EQ(run.exitCode, SlipExit);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "ruxtint: " + test.error + "\n");
  EXPECT_EQ(Tree(dir.path()), before);
}

const std::string Long127(127, 'd');

INSTANTIATE_TEST_SUITE_P(
    Arguments, ScriptSlips,
    ::testing::Values(
        SlipCase{"two_of_three",
                 {"--text-dir", "bbs", "--colours", "1,2,3"},
                 "--text-dir, --external-dir and --colours go together: give all three or none"},
        SlipCase{"one_of_three",
                 {"--external-dir=disp"},
                 "--text-dir, --external-dir and --colours go together: give all three or none"},
        SlipCase{"unknown_option",
                 {"--text-dir", "bbs", "--external-dir", "disp", "--colours", "1,2,3", "--fast"},
                 "unknown option --fast (try ruxtint --help)"},
        SlipCase{"two_colours",
                 {"--text-dir", "bbs", "--external-dir", "disp", "--colours", "1,2"},
                 "--colours: three colours are needed, separated by commas"},
        SlipCase{"colour_16",
                 {"--text-dir", "bbs", "--external-dir", "disp", "--colours", "1,16,2"},
                 "--colours: \"16\" is not a colour (a number 0 to 15, or a name such as light "
                 "grey)"},
        SlipCase{"colour_that_sets_the_clipboard",
                 {"--text-dir", "bbs", "--external-dir", "disp", "--colours",
                  "1, x\x1b]52;c;YQ==\ay ,3"},
                 "--colours: $'x\\e]52;c;YQ==\\ay' is not a colour (a number 0 to 15, or a name "
                 "such as light grey)"},
        SlipCase{"unknown_option_with_a_line_end",
                 {"--text-dir", "bbs", "--external-dir", "disp", "--colours", "1,2,3", "--fa\nst"},
                 "unknown option $'--fa\\nst' (try ruxtint --help)"},
        SlipCase{"answer_too_long",
                 {"--text-dir", Long127, "--external-dir", "disp", "--colours", "1,2,3"},
                 "--text-dir: longer than 126 characters"},
        SlipCase{"control_byte",
                 {"--text-dir", "bbs", "--external-dir", "di\tsp", "--colours", "1,2,3"},
                 "--external-dir: holds a control character"},
        SlipCase{"not_in_code_page_437",
                 {"--text-dir", "bbs", "--external-dir", "\xE2\x82\xAC", "--colours", "1,2,3"},
                 "--external-dir: holds a character that code page 437 lacks"}),
    [](const auto& info) { return std::string(info.param.name); });

struct AskAgainCase {
  const char* name;
  std::string textDir;
  std::string externalDir;
  std::string comspec;  // "" for a silent interpreter that starts
  std::string error;
};

void PrintTo(const AskAgainCase& test, std::ostream* out) { *out << test.name; }

class ScriptWherePromptsAskAgain : public ::testing::TestWithParam<AskAgainCase> {};

TEST_P(ScriptWherePromptsAskAgain, OneLineOnStandardErrorExitOneNothingWritten) {
  const AskAgainCase& test = GetParam();
  TempDir dir;
  SetUpBoard(dir);
  const auto before = Tree(dir.path());
  const std::string comspec = test.comspec.empty() ? "/bin/true" : test.comspec;
  const RunResult run =
      RunScript(dir, test.textDir, test.externalDir, "1,2,3", {"COMSPEC=" + comspec});
  EXPECT_EQ(run.exitCode, SlipExit);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "ruxtint: " + test.error + "\n");
  EXPECT_EQ(Tree(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ScriptWherePromptsAskAgain,
    ::testing::Values(
        AskAgainCase{"no_pcbtext", "nowhere", "disp", "",
                     "Cannot open pcbtext (not there): nowhere\\pcbtext"},
        AskAgainCase{"empty_text_dir_probes_the_root", "", "disp", "",
                     "Cannot open pcbtext (not there): \\pcbtext"},
        AskAgainCase{"directory_without_pcbtext", "ext", "disp", "",
                     "Cannot open pcbtext (not there): ext\\pcbtext"},
        AskAgainCase{
            "interpreter_missing", "bbs", "disp", "/no/such/interpreter",
            "Cannot start the interpreter (file not found, error 2): /no/such/interpreter"},
        // The interpreter's name reaches the line as the screen shows it:
        // ESC and BEL as their code page 437 glyphs.
        AskAgainCase{"interpreter_name_with_control_bytes", "bbs", "disp", "/no/x\x1b]52;c;YQ==\ay",
                     "Cannot start the interpreter (file not found, error 2): "
                     "/no/x\u2190]52;c;YQ==\u2022y"},
        AskAgainCase{"empty_external_dir", "bbs", "", "",
                     "No path given: there is no directory to make"},
        // The display files' names are checked before the command is made.
        AskAgainCase{"command_would_be_cut", "bbs", std::string(121, 'e'), "",
                     ("Cannot write the external files (name longer than 79 characters): " +
                      std::string(121, 'e'))
                         .substr(0, 79)},
        // The text directory on that drive is read from the host root; the
        // directory to make there is refused, and nothing is made at the root.
        AskAgainCase{"external_dir_on_an_unmapped_drive", "bbs", "Q:\\DISPLAY", "",
                     "RUX_DRIVE_Q is not set"}),
    [](const auto& info) { return std::string(info.param.name); });

// Also run from a directory whose name would set the clipboard: the host
// path shows it in the shell's $'...' form.
TEST(RuxtintScriptTest, MissingTemplateIsRefusedBeforeAnythingIsMade) {
  for (const WorkingDirectory& work : WorkingDirectories) {
    SCOPED_TRACE(work.shown);
    TempDir dir;
    const std::string path = MadeWorkingDirectory(work, dir);
    SetUpBoard(path);
    fs::remove(path + "/pcbtext.txt");
    const auto before = Tree(dir.path());
    const RunResult run = RunScriptIn(path, UsualAnswers);
    EXPECT_EQ(run.exitCode, NoTemplateExit);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "ruxtint: pcbtext.txt (" + ShownHostPath(work, dir, "/pcbtext.txt") +
                              "): not found in the current directory, nothing written\n");
    EXPECT_EQ(Tree(dir.path()), before);
  }
}

// A FIFO without a writer is refused at once, never waited on.
TEST(RuxtintScriptTest, TemplateThatCannotBeReadStopsBeforeAnythingIsMade) {
  const struct {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
  } cases[] = {
      {"directory", [](const std::string& at) { fs::create_directory(at); },
       "a directory, not a file"},
      {"FIFO", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); },
       "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SetUpBoard(dir);
    fs::remove(dir / "pcbtext.txt");
    c.make(dir / "pcbtext.txt");
    const auto before = Tree(dir.path());
    const RunResult run = RunScript(dir, "bbs", "disp", "1,2,3");
    EXPECT_EQ(run.exitCode, AccessDenied);
    EXPECT_EQ(run.output, "Runtime error 005 at 0001:0000.\r\n");
    EXPECT_EQ(run.errors, "ruxtint: pcbtext.txt (" + fs::canonical(dir.path()).string() +
                              "/pcbtext.txt): " + c.reason + ", error 5\n");
    EXPECT_EQ(Tree(dir.path()), before);
  }
}

struct LongDirectoryCase {
  const char* name;
  std::size_t length;  // of the external directory
  int exitCode;
};

void PrintTo(const LongDirectoryCase& test, std::ostream* out) { *out << test.name; }

class ExternalNamesThatDoNotFit : public ::testing::TestWithParam<LongDirectoryCase> {};

// The longest display file name is checked at the prompt: when it does not
// fit, nothing is made or written, and no name is ever cut.
TEST_P(ExternalNamesThatDoNotFit, AreRefusedAtThePrompt) {
  const LongDirectoryCase& test = GetParam();
  TempDir dir;
  SetUpManyExternalFiles(dir, 10);
  const auto before = Tree(dir.path());
  const std::string external(test.length, 'x');
  const RunResult run = RunScript(dir, "bbs", external, "1,2,3");
  EXPECT_EQ(run.exitCode, test.exitCode) << run.errors;
  if (test.exitCode == SlipExit) {
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "ruxtint: " +
                              ("Cannot write the external files (name longer than 79 "
                               "characters): " +
                               external + "\\pcbtext.10")
                                  .substr(0, 79) +
                              "\n");
    EXPECT_EQ(Tree(dir.path()), before);
    return;
  }
  EXPECT_EQ(ReadFileBytes(dir / "pcbtext").size(), RecordFileSize);
  std::vector<std::string> expected;
  for (int file = 1; file <= 10; ++file) expected.push_back("pcbtext." + std::to_string(file));
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir / external))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, expected);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ExternalNamesThatDoNotFit,
                         ::testing::Values(
                             // 68, "\" and "pcbtext.10" make 79: every name fits.
                             LongDirectoryCase{"all_fit", 68, 0},
                             // 69: "pcbtext.9" fits, "pcbtext.10" would be 80.
                             LongDirectoryCase{"tenth_does_not_fit", 69, SlipExit},
                             LongDirectoryCase{"dir_of_72", 72, SlipExit},
                             LongDirectoryCase{"dir_of_80", 80, SlipExit}),
                         [](const auto& info) { return std::string(info.param.name); });

// A template that is there but cannot be opened is a failure, never a skip,
// and it leaves no file of the scheme:
// a directory in its place, a link to a device that would never end, and (as
// an ordinary user) one without read permission.
TEST(RuxtintScriptTest, ExternalTemplateThatCannotBeOpenedStopsTheRun) {
  struct Case {
    const char* name;
    bool asNobody;
    const char* reason;
  };
  std::vector<Case> cases = {{"directory", false, "a directory, not a file"},
                             {"device", false, "not a regular file"}};
  if (geteuid() == 0 && access("/usr/bin/setpriv", X_OK) == 0)
    cases.push_back({"mode_0", true, "access denied"});
  else if (geteuid() != 0)
    cases.push_back({"mode_0", false, "access denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SetUpBoard(dir);
    const std::string blocked = dir / "ext/pcbtext.2";
    if (std::string(c.name) == "directory") {
      fs::remove(blocked);
      fs::create_directory(blocked);
    } else if (std::string(c.name) == "device") {
      fs::remove(blocked);
      fs::create_symlink("/dev/zero", blocked);
    } else {
      chmod(blocked.c_str(), 0);
    }
    std::vector<std::string> arguments = {"--text-dir", "bbs",       "--external-dir",
                                          "disp",       "--colours", "1,2,3"};
    RunResult run;
    if (c.asNobody) {
      for (const std::string& path : {dir.path(), dir / "bbs", dir / "ext"})
        chmod(path.c_str(), 0777);
      arguments.insert(arguments.begin(),
                       {"--reuid=nobody", "--regid=nogroup", "--clear-groups", RUXTINT_BINARY});
      ProgramRun asNobody;
      asNobody.binary = "/usr/bin/setpriv";
      asNobody.arguments = arguments;
      asNobody.directory = dir.path();
      asNobody.environment = {"LANG=C.UTF-8"};
      run = RunProgram(asNobody);
    } else {
      run = RunScript(dir, arguments);
    }
    EXPECT_EQ(run.exitCode, AccessDenied) << run.errors;
    EXPECT_EQ(run.output, "Runtime error 005 at 0001:0000.\r\n");
    EXPECT_TRUE(run.errors.ends_with("ruxtint: ext\\pcbtext.2 (" +
                                     fs::canonical(dir.path()).string() +
                                     "/ext/pcbtext.2): " + c.reason + ", error 5\n"))
        << run.errors;
    // Not even the file before it, nor pcbtext, nor a temporary.
    EXPECT_TRUE(fs::is_empty(dir / "disp"));
    EXPECT_FALSE(fs::exists(dir / "pcbtext"));
  }
}

}  // namespace
}  // namespace rux::test
