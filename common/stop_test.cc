#include "common/stop.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/diagnostic.h"
#include "platform/host_file.h"
#include "platform/host_path.h"
#include "platform/scratch_directory.h"
#include "platform/standard_streams.h"

namespace rux {
namespace {

using testing::ExitedWithCode;

TEST(RunErrorReportTest, Format) {
  struct {
    int number;
    FileOp op;
    std::uint64_t block;
    const char* expected;
  } cases[] = {
      {5, FileOp::Create, 0, "Runtime error 005 at 0002:0000.\r\n"},
      {2, FileOp::Open, 0, "Runtime error 002 at 0001:0000.\r\n"},
      {101, FileOp::Write, 0x1ABC, "Runtime error 101 at 0004:1ABC.\r\n"},
      {161, FileOp::Read, 10, "Runtime error 161 at 0003:000A.\r\n"},
      {160, FileOp::Close, 0x12345, "Runtime error 160 at 0005:FFFF.\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunErrorReport(c.number, c.op, c.block), c.expected);
}

// The hook writes as the programs' hooks do, past any buffer of the C
// runtime's, so that its line comes where it was written.
void ReportToStderr() { WriteStandardError("hook ran\n"); }

// A path from the root in the host's form, which the lines show as it is.
std::string FromRoot(const char* name) {
  return JoinHostPath(JoinHostPath(CurrentHostDirectory().value_or(""), "srv"), name);
}

// What a stop writes on standard error, compared whole.
testing::Matcher<const std::string&> Exactly(const std::string& lines) { return lines; }

// Every stop removes the pending temporary, runs the hook before its line
// and exits with its own code.
TEST(StopTest, EachStopCleansUpRunsTheHookThenWritesItsLine) {
  struct {
    const char* what;
    void (*stop)();
    int exitCode;
    std::string errorLines;  // all that standard error holds
  } cases[] = {
      {"run-time error", [] { StopWithRunError(101, FileOp::Write, 3); }, 101, "hook ran\n"},
      {"run-time error on a file",
       [] {
         StopWithRunError(5, FileOp::Create, 0, {"PCBTEXT", FromRoot("PCBTEXT"), "read-only"});
       },
       5, "hook ran\nrux: PCBTEXT (" + FromRoot("PCBTEXT") + "): read-only\n"},
      {"run-time error on standard output",
       [] {
         StopWithRunError(101, FileOp::Write, 0, {"standard output", "", "full"});
       },
       101, "hook ran\nrux: standard output: full\n"},
      {"standard output failed",
       [] {
         StopWithoutReport(160, {"standard output", "", "I/O error"});
       },
       160, "hook ran\nrux: standard output: I/O error\n"},
      {"file not there",
       [] {
         StopOnFile(ExitCode::NotFound, {"PCBTEXT.TXT", FromRoot("PCBTEXT.TXT"), "not found"});
       },
       2, "hook ran\nrux: PCBTEXT.TXT (" + FromRoot("PCBTEXT.TXT") + "): not found\n"},
      {"refusal", [] { StopWithLine("--colours: three numbers", ExitCode::Slip); }, 1,
       "hook ran\nrux: --colours: three numbers\n"},
      {"message on standard output", [] { StopWithMessage("^C", ExitCode::Break); }, 255,
       "hook ran\n"},
      {"quiet", [] { StopQuietly(ExitCode::Success); }, 0, "hook ran\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    EXPECT_EXIT(
        {
          SetBeforeStop(ReportToStderr);
          ReplacementFile pending;
          if (pending.Create(dir.Join("PCBTEXT")) == 0) c.stop();
        },
        ExitedWithCode(c.exitCode), Exactly(c.errorLines));
    EXPECT_EQ(dir.Entries(), std::set<std::string>{}) << "a temporary is left";
  }
}

// A program whose standard output is its product has its reports on
// standard error, before the line that names the file.
TEST(StopTest, ReportsCanGoToStandardError) {
  // A death test's standard error is read back as a new file, in the mode
  // the programs give every file: a CR LF is seen as it was written.
  UseBinaryStreams();
  EXPECT_EXIT(
      {
        SendReportsToStandardError();
        StopWithRunError(5, FileOp::Open, 0, {"DIR", FromRoot("DIR"), "a directory"});
      },
      ExitedWithCode(5),
      Exactly("Runtime error 005 at 0001:0000.\r\nrux: DIR (" + FromRoot("DIR") +
              "): a directory\n"));
  EXPECT_EXIT(
      {
        SendReportsToStandardError();
        StopWithMessage("^C", ExitCode::Break);
      },
      ExitedWithCode(255), Exactly("^C\r\n"));
}

}  // namespace
}  // namespace rux
