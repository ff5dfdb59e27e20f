// The host conventions every program answers: --help and --version, and
// unknown options refused.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/program_runner.h"

namespace rux::test {
namespace {

// Runs the built programs with host options such as --help and --version and compares exit code,
// standard output and standard error with what each option must give. The tests draw on one table
// of programs, so a new program needs a row there to be checked. Each run starts in a temporary
// directory, and listing that directory afterwards shows whether a program wrote a file. The last
// test takes only the converters and walks a table of command lines, where the expected kind of
// answer selects the checks.
RunResult RunIn(const char* binary, std::vector<std::string> arguments, const std::string& dir) {
  ProgramRun run;
  run.binary = binary;
  run.arguments = std::move(arguments);
  run.directory = dir;
  return RunProgram(run);
}

// The usage text must be the whole first line of the help; the command is the name expected in the
// version line, the "man" reference and the error prefix.
struct Program {
  const char* binary;
  const char* command;
  const char* usage;
};

// The order matters: the converter test below takes the first two rows by index.
const Program Programs[] = {
    {RUXC_BINARY, "ruxc", "USAGE: RUXC SRCNAME[.EXT]"},
    {RUXD_BINARY, "ruxd", "USAGE: RUXD SRCNAME[.EXT]"},
    {RUXTINT_BINARY, "ruxtint",
     "USAGE: RUXTINT [--text-dir DIR --external-dir DIR --colours A,B,C]"},
    {RUXVIEW_BINARY, "ruxview", "USAGE: ruxview [OPTIONS] FILE"},
};

TEST(HostOptionsTest, HelpAndVersionAloneAnswerAndExitZero) {
  TempDir dir;
  for (const Program& program : Programs) {
    for (const char* asked : {"--help", "-h"}) {
      SCOPED_TRACE(std::string(program.command) + " " + asked);
      RunResult help = RunIn(program.binary, {asked}, dir.path());
      EXPECT_EQ(help.exitCode, 0);
      // A search from position 0 backwards can match only at the start, so this is a prefix test;
      // the added line end makes the usage line match to its end.
      EXPECT_EQ(help.output.rfind(std::string(program.usage) + "\n", 0), 0u) << help.output;
      EXPECT_NE(help.output.find(std::string("man ") + program.command), std::string::npos);
      EXPECT_NE(help.output.find("\n  -h, --help "), std::string::npos) << help.output;
      EXPECT_EQ(help.errors, "");
    }

    RunResult version = RunIn(program.binary, {"--version"}, dir.path());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, std::string(program.command) + " (Rux) " RUX_VERSION
                                                             "\n" RUX_COPYRIGHT "; MIT License\n");
    EXPECT_TRUE(dir.Entries().empty());
  }
}

// The help is read on the terminal it was asked from: a line of 80 or more
// would wrap there.
TEST(HostOptionsTest, HelpFitsAnEightyColumnTerminal) {
  TempDir dir;
  for (const Program& program : Programs) {
    SCOPED_TRACE(program.command);
    const std::string help = RunIn(program.binary, {"--help"}, dir.path()).output;
    std::size_t start = 0;
    while (start < help.size()) {
      std::size_t end = help.find('\n', start);
      // A last line without a line end is measured too: for "ab\ncd" the ends are 2 and 5, then
      // start becomes 6 and the loop stops.
      if (end == std::string::npos) end = help.size();
      EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
      start = end + 1;
    }
  }
}

// A slip exits 1 with its message on standard error alone; a name not found exits 2 with its
// message on standard output.
enum class Answer { Help, Version, Slip, NotFound };

struct CommandLineCase {
  const char* name;
  std::vector<std::string> arguments;
  Answer answer;
  const char* slip;  // the standard-error line after "<command>: ", or the name not found
};

// The converters read the whole command line before they write anything, so
// a source that would convert is at hand and must stay the only file.
TEST(HostOptionsTest, ConvertersAnswerHostOptionsAnywhereAndRefuseUnknownOnes) {
  const std::vector<CommandLineCase> cases = {
      {"help before a name", {"--help", "SOURCE"}, Answer::Help, ""},
      {"help after a name", {"SOURCE", "--help"}, Answer::Help, ""},
      {"help beside an unknown option", {"--x", "SOURCE", "--help"}, Answer::Help, ""},
      {"-h after a name", {"SOURCE", "-h"}, Answer::Help, ""},
      {"version after a name", {"SOURCE", "extra", "--version"}, Answer::Version, ""},
      {"unknown option before the name", {"--x", "SOURCE"}, Answer::Slip, "unknown option --x"},
      {"unknown option after the name",
       {"SOURCE", "--utf16"},
       Answer::Slip,
       "unknown option --utf16"},
      {"value given to a host option",
       {"--version=2", "SOURCE"},
       Answer::Slip,
       "option --version takes no value"},
      {"after a double dash it is a name", {"--", "--help"}, Answer::NotFound, "--help"},
      {"-h after a double dash is a name", {"--", "-h"}, Answer::NotFound, "-h"},
      {"another word with one dash is a name", {"-H", "SOURCE"}, Answer::NotFound, "-H"},
  };
  // ruxc gets 79 equals signs with CR LF, 81 bytes in all; ruxd gets 80 letters and no line end.
  const std::string listing = std::string(79, '=') + "\r\n";
  for (const Program& program : {Programs[0], Programs[1]}) {
    for (const CommandLineCase& c : cases) {
      SCOPED_TRACE(std::string(program.command) + ": " + c.name);
      // A fresh directory for every case, so that a file left by one cannot upset the next.
      TempDir dir;
      WriteFileBytes(dir / "SOURCE",
                     program.command == std::string("ruxc") ? listing : std::string(80, 'A'));
      RunResult run = RunIn(program.binary, c.arguments, dir.path());
      // Holds for every kind of answer, NotFound included: no output file may appear beside the
      // source.
      EXPECT_EQ(dir.Entries(), std::vector<std::string>{"SOURCE"});
      switch (c.answer) {
        case Answer::Help:
          EXPECT_EQ(run.exitCode, 0);
          EXPECT_EQ(run.output.rfind(std::string(program.usage) + "\n", 0), 0u) << run.output;
          EXPECT_NE(run.output.find("\n  -h, --help "), std::string::npos) << run.output;
          EXPECT_EQ(run.errors, "");
          break;
        case Answer::Version:
          EXPECT_EQ(run.exitCode, 0);
          EXPECT_EQ(run.output, std::string(program.command) +
                                    " (Rux) " RUX_VERSION "\n" RUX_COPYRIGHT "; MIT License\n");
          break;
        case Answer::Slip:
          EXPECT_EQ(run.exitCode, 1);
          EXPECT_EQ(run.output, "");
          // Compared whole, so nothing else may be printed; for example "ruxc: unknown option --x
          // (try ruxc --help)" and a line end.
          EXPECT_EQ(run.errors, std::string(program.command) + ": " + c.slip + " (try " +
                                    program.command + " --help)\n");
          break;
        case Answer::NotFound:
          EXPECT_EQ(run.exitCode, 2);
          EXPECT_NE(run.output.find(std::string("Error: ") + c.slip +
                                    " not found on disk, aborting...\r\n"),
                    std::string::npos)
              << run.output;
          break;
      }
    }
  }
}

}  // namespace
}  // namespace rux::test
