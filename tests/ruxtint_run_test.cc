// Whole-program tests of ruxtint's run around the terminal: the interpreter's
// time, the reasons for a repeated prompt, the template looked for first,
// the summary, and the stops for names that do not fit and templates that
// cannot be read.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>

#include <csignal>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/program_runner.h"
#include "tests/pty_terminal.h"
#include "tests/ruxtint_session.h"

namespace rux::test {
namespace {

namespace fs = std::filesystem;

constexpr int BreakExit = 255;
constexpr int NoTemplateExit = 2;
constexpr int PathNotFound = 3;
constexpr int AccessDenied = 5;
constexpr std::size_t RecordFileSize = 59840;

std::string Blank() { return std::string(80, ' '); }

class RuxtintRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir_ / "bbs");
    WriteFileBytes(dir_ / "bbs/pcbtext", "board texts");
    fs::copy(EXAMPLES_DIR "/colouring", dir_.path(), fs::copy_options::recursive);
  }

  std::unique_ptr<PtyTerminal> Start(std::vector<std::pair<std::string, std::string>> env = {},
                                     std::string binary = RUXTINT_BINARY) {
    return std::make_unique<PtyTerminal>(
        PtyTerminal::Options{std::move(binary), dir_.path(), std::move(env), 80, 25});
  }

  // An interpreter that runs the shell commands `body`.
  std::string Interpreter(const std::string& body) {
    std::string script = dir_ / "interpreter";
    WriteFileBytes(script, "#!/bin/sh\n" + body + "\n");
    chmod(script.c_str(), 0755);
    return script;
  }

  TempDir dir_;
};

TEST_F(RuxtintRunTest, CtrlCDuringASlowInterpreterReachesItAloneAndTheChangerGoesOn) {
  const std::string started = dir_ / "started";
  const std::string interrupted = dir_ / "interrupted";
  // The interpreter waits for a long sleep, and notes Ctrl-C when it comes;
  // its word after the start lets the test see the start.
  auto t = Start({{"COMSPEC", Interpreter("trap 'touch \"" + interrupted +
                                          "\"; kill $!; exit 1' INT\n"
                                          "touch \"" +
                                          started +
                                          "\"\n"
                                          "echo waiting\n"
                                          "sleep 30 & wait")}});
  TypeAnswer(*t, 5, LocationPrompt, "bbs");
  TypeAnswer(*t, 6, ExternalPrompt, "disp");
  ASSERT_TRUE(t->WaitFor([&] { return fs::exists(started); }));
  t->CtrlC();
  // The interpreter got it and ended; it had started, so the answer is taken.
  ASSERT_TRUE(t->WaitFor([&] { return PaletteShown(*t); })) << t->Row(6);
  EXPECT_TRUE(fs::exists(interrupted));
  EXPECT_EQ(t->Row(7), Blank());
  // The changer's own Ctrl-C is back.
  t->CtrlC();
  EXPECT_EQ(t->WaitExit(), BreakExit);
}

TEST_F(RuxtintRunTest, TerminationSignalsDuringTheInterpreterArePassedOnThenEndTheChanger) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const std::string started = dir_ / "started";
    const std::string passedOn = dir_ / "passed-on";
    fs::remove(started);
    fs::remove(passedOn);
    const std::string name = signal == SIGTERM ? "TERM" : "HUP";
    auto t = Start(
        {{"COMSPEC", Interpreter("trap 'touch \"" + passedOn + "\"; kill $!; exit 1' " + name +
                                 "\ntouch \"" + started + "\"\necho waiting\nsleep 30 & wait")}});
    TypeAnswer(*t, 5, LocationPrompt, "bbs");
    TypeAnswer(*t, 6, ExternalPrompt, "disp");
    ASSERT_TRUE(t->WaitFor([&] { return fs::exists(started); }));
    t->Signal(signal);
    EXPECT_EQ(t->WaitExit(), 128 + signal);
    EXPECT_TRUE(fs::exists(passedOn)) << "the interpreter did not get it";
    EXPECT_TRUE(t->ModesAfterExit().c_lflag & ICANON) << "the terminal is left raw";
    EXPECT_FALSE(t->AltScreen());
  }
}

TEST_F(RuxtintRunTest, TwoLineInterpreterMessageReachesTheTerminalUnchangedAndIsWiped) {
  auto t = Start({{"COMSPEC", Interpreter("printf 'premi\\303\\250re ligne\\nseconde ligne\\n'")}});
  TypeAnswer(*t, 5, LocationPrompt, "bbs");
  TypeAnswer(*t, 6, ExternalPrompt, "disp");
  // Shown as UTF-8 by the terminal itself, each line from column 1.
  auto shown = [&] {
    for (int row = 1; row < t->RowCount(); ++row) {
      if (t->Row(row).starts_with("premi\xC3\xA8re ligne") &&
          t->Row(row + 1).starts_with("seconde ligne"))
        return true;
    }
    return false;
  };
  ASSERT_TRUE(t->WaitFor(shown));
  ASSERT_TRUE(t->WaitFor([&] { return PaletteShown(*t); }));
  for (int row = 7; row <= 9; ++row) EXPECT_EQ(t->Row(row), Blank()) << row;
  EXPECT_EQ(t->Row(6), (std::string(ExternalPrompt) + "disp").append(80 - 37, ' '));
  t->CtrlC();
  EXPECT_EQ(t->WaitExit(), BreakExit);
}

TEST_F(RuxtintRunTest, RepeatedPromptsSayWhyUntilTheNextAnswer) {
  auto t = Start({{"COMSPEC", (dir_ / "no-such-interpreter")}});
  TypeAnswer(*t, 5, LocationPrompt, "nowhere");
  const std::string why = "Cannot open pcbtext (not there): nowhere\\pcbtext";
  ASSERT_TRUE(t->WaitForText(7, 1, why)) << t->Row(7);
  ASSERT_TRUE(t->WaitFor([&] { return PromptShown(*t, 5, LocationPrompt); }));
  t->Type("bb");
  ASSERT_TRUE(t->WaitForText(5, 22, "bb"));
  EXPECT_EQ(t->Text(7, 1, static_cast<int>(why.size())), why) << "stays while the answer is typed";
  t->Type("s");
  t->Enter();
  ASSERT_TRUE(t->WaitFor([&] { return PromptShown(*t, 6, ExternalPrompt); }));
  EXPECT_EQ(t->Row(7), Blank());
  t->Type("disp");
  t->Enter();
  const std::string noStart =
      "Cannot start the interpreter (file not found, error 2): " + (dir_ / "no-such-interpreter");
  ASSERT_TRUE(t->WaitForText(7, 1, noStart.substr(0, 79))) << t->Row(7);
  EXPECT_EQ(t->Row(8), Blank());
  t->CtrlC();
  EXPECT_EQ(t->WaitExit(), BreakExit);
}

TEST_F(RuxtintRunTest, MissingTemplateIsRefusedBeforeAnythingIsDrawn) {
  fs::remove(dir_ / "pcbtext.txt");
  const std::vector<std::string> before = dir_.Entries();
  auto t = Start();
  EXPECT_EQ(t->WaitExit(), NoTemplateExit);
  EXPECT_EQ(t->Log(), "ruxtint: pcbtext.txt (" + fs::canonical(dir_.path()).string() +
                          "/pcbtext.txt): not found in the current directory, nothing written\r\n");
  EXPECT_EQ(dir_.Entries(), before);
}

TEST_F(RuxtintRunTest, SummaryLineAloneOnStandardOutput) {
  // Standard output and error to files; the screen is the terminal still.
  const std::string wrapper = dir_ / "run";
  WriteFileBytes(wrapper, std::string("#!/bin/sh\nexec '") + RUXTINT_BINARY + "' >'" +
                              (dir_ / "out") + "' 2>'" + (dir_ / "err") + "'\n");
  chmod(wrapper.c_str(), 0755);
  EXPECT_EQ(RunAtTheTerminal(wrapper, dir_.path(), "bbs", "disp", {1, 15, 0}), 0);
  EXPECT_EQ(ReadFileBytes(dir_ / "out"),
            "ruxtint: wrote pcbtext and 3 external display files into disp\\ (" +
                fs::canonical(dir_.path()).string() + "/disp)\n");
  EXPECT_EQ(ReadFileBytes(dir_ / "err"), "");
}

struct StopCase {
  const char* name;
  std::string externalDir;
  std::string blockedTemplate;  // made a directory, so that it cannot be opened
  int exitCode;
  std::string report;
  std::vector<std::string> written;  // in the external directory
};

void PrintTo(const StopCase& test, std::ostream* out) { *out << test.name; }

class RuxtintStops : public RuxtintRunTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RuxtintStops, WithTheRunTimeErrorAndTheFilesBeforeIntact) {
  const StopCase& test = GetParam();
  if (!test.blockedTemplate.empty()) {
    fs::remove(dir_ / test.blockedTemplate);
    fs::create_directory(dir_ / test.blockedTemplate);
  }
  EXPECT_EQ(RunAtTheTerminal(RUXTINT_BINARY, dir_.path(), "bbs", test.externalDir, {1, 2, 3}),
            test.exitCode);
  EXPECT_EQ(fs::file_size(dir_ / "pcbtext"), RecordFileSize);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_ / test.externalDir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, test.written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuxtintStops,
    ::testing::Values(
        // 72, "\" and "pcbtext.1" make 82: never written as a cut "...\pcbtex".
        StopCase{"directory_of_72", std::string(72, 'x'), "", PathNotFound, "", {}},
        StopCase{"directory_of_80", std::string(80, 'y'), "", PathNotFound, "", {}},
        StopCase{"template_that_cannot_be_opened",
                 "disp",
                 "ext/pcbtext.2",
                 AccessDenied,
                 "",
                 {"pcbtext.1"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rux::test
