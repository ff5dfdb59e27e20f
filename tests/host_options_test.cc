// The host conventions every program answers: a lone --help or --version.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/program_runner.h"

namespace rux::test {
namespace {

RunResult RunIn(const char* binary, std::vector<std::string> arguments, const std::string& dir) {
  ProgramRun run;
  run.binary = binary;
  run.arguments = std::move(arguments);
  run.directory = dir;
  return RunProgram(run);
}

struct Program {
  const char* binary;
  const char* command;
  const char* usage;
};

const Program Programs[] = {
    {RUXC_BINARY, "ruxc", "USAGE: RUXC SRCNAME[.EXT]"},
    {RUXD_BINARY, "ruxd", "USAGE: RUXD SRCNAME[.EXT]"},
    {RUXTINT_BINARY, "ruxtint", "USAGE: RUXTINT"},
};

TEST(HostOptionsTest, HelpAndVersionAloneAnswerAndExitZero) {
  TempDir dir;
  for (const Program& program : Programs) {
    SCOPED_TRACE(program.command);
    RunResult help = RunIn(program.binary, {"--help"}, dir.path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output.rfind(std::string(program.usage) + "\n", 0), 0u) << help.output;
    EXPECT_NE(help.output.find(std::string("man ") + program.command), std::string::npos);

    RunResult version = RunIn(program.binary, {"--version"}, dir.path());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, std::string(program.command) + " (Rux) " RUX_VERSION
                                                             "\n" RUX_COPYRIGHT "; MIT License\n");
    EXPECT_TRUE(dir.Entries().empty());
  }
}

TEST(HostOptionsTest, AnythingElseIsTheConvertersSourceArgument) {
  TempDir dir;
  // With a second argument, "--help" is the source name, searched for and not found.
  for (const Program& program : {Programs[0], Programs[1]}) {
    SCOPED_TRACE(program.command);
    RunResult run = RunIn(program.binary, {"--help", "x"}, dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("Error: --help not found on disk, aborting...\r\n"),
              std::string::npos)
        << run.output;
  }
}

}  // namespace
}  // namespace rux::test
