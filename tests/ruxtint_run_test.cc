// Whole-program tests of ruxtint's run around the terminal: the interpreter's
// time, the reasons for a repeated prompt, the template looked for first,
// the summary, and the stops for names that do not fit and templates that
// cannot be read.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>

#include <csignal>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/program_runner.h"
#include "tests/pty_terminal.h"
#include "tests/read_gate.h"
#include "tests/ruxtint_session.h"

namespace rux::test {
namespace {

namespace fs = std::filesystem;

constexpr int BreakExit = 255;
constexpr int NoTemplateExit = 2;
constexpr int AccessDenied = 5;
constexpr int DiskFull = 101;
constexpr int SlipExit = 1;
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
  fs::create_directory(dir_ / "disp");  // the interpreter makes nothing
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
  fs::create_directory(dir_ / "disp");  // the interpreter makes nothing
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

// The old scheme a run must leave whole when it cannot write the new one:
// a record file, and display files in disp.
void PlantOldScheme(const TempDir& dir) {
  WriteFileBytes(dir / "pcbtext", "old records");
  fs::create_directory(dir / "disp");
  for (int i = 1; i <= 3; ++i)
    WriteFileBytes(dir / ("disp/pcbtext." + std::to_string(i)), "old display " + std::to_string(i));
}

// The fault shim, preloaded, with the settings of RUX_SHIM_ variables.
std::vector<std::pair<std::string, std::string>> Shim(
    std::vector<std::pair<std::string, std::string>> settings) {
  settings.insert(settings.begin(),
                  {{"LD_PRELOAD", FAULT_SHIM}, {"ASAN_OPTIONS", "verify_asan_link_order=0"}});
  return settings;
}

std::vector<std::string> AsEntries(const std::vector<std::pair<std::string, std::string>>& env) {
  std::vector<std::string> entries;
  for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
  return entries;
}

RunResult RunScripted(const TempDir& dir, const std::string& external,
                      const std::vector<std::pair<std::string, std::string>>& env, int signal = 0,
                      std::function<bool()> signalWhen = {}) {
  ProgramRun run;
  run.binary = RUXTINT_BINARY;
  run.arguments = {"--text-dir", "bbs", "--external-dir", external, "--colours", "1,2,3"};
  run.directory = dir.path();
  run.environment = AsEntries(env);
  run.environment.push_back("LANG=C.UTF-8");
  run.signal = signal;
  run.signalWhen = std::move(signalWhen);
  return RunProgram(run);
}

struct StopCase {
  const char* name;
  std::string externalDir;
  std::vector<std::pair<std::string, std::string>> env;
  std::string blockedTemplate;  // made a directory, so that it cannot be opened
  int exitCode;                 // 1: the prompt asks again with `reason` on row 7
  std::string reason;
};

void PrintTo(const StopCase& test, std::ostream* out) { *out << test.name; }

class RuxtintStops : public RuxtintRunTest, public ::testing::WithParamInterface<StopCase> {};

// At the terminal and from a script alike: refused at the prompt, or stopped
// by its run-time error, the run leaves the old scheme byte for byte, and no
// temporary.
TEST_P(RuxtintStops, AndLeaveTheOldSchemeWhole) {
  const StopCase& test = GetParam();
  if (!test.blockedTemplate.empty()) {
    fs::remove(dir_ / test.blockedTemplate);
    fs::create_directory(dir_ / test.blockedTemplate);
  }
  PlantOldScheme(dir_);
  const auto before = Tree(dir_.path());
  const std::string reason = test.reason.substr(0, 79);
  {
    auto t = Start(test.env);
    TypeAnswer(*t, 5, LocationPrompt, "bbs");
    TypeAnswer(*t, 6, ExternalPrompt, test.externalDir);
    if (test.exitCode == SlipExit) {
      ASSERT_TRUE(t->WaitForText(7, 1, reason)) << t->Row(7);
      ASSERT_TRUE(t->WaitFor([&] { return PromptShown(*t, 6, ExternalPrompt); }));
      t->CtrlC();
      EXPECT_EQ(t->WaitExit(), BreakExit);
    } else {
      ASSERT_TRUE(t->WaitFor([&] { return PaletteShown(*t); })) << t->Row(7);
      for (int slot = 1; slot <= 3; ++slot) PickBlock(*t, slot, slot);
      EXPECT_EQ(t->WaitExit(), test.exitCode);
    }
  }
  EXPECT_EQ(Tree(dir_.path()), before) << "at the terminal";

  const RunResult run = RunScripted(dir_, test.externalDir, test.env);
  EXPECT_EQ(run.exitCode, test.exitCode) << run.errors;
  if (test.exitCode == SlipExit) {
    EXPECT_EQ(run.errors, "ruxtint: " + reason + "\n");
  }
  EXPECT_EQ(Tree(dir_.path()), before) << "from a script";
}

const std::string Long89 = "out\\" + std::string(85, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, RuxtintStops,
    ::testing::Values(
        StopCase{"template_directory",
                 "ext",
                 {},
                 "",
                 SlipExit,
                 "The external file path is the template directory ext, nothing written there"},
        StopCase{"template_directory_spelt_otherwise",
                 ".\\EXT\\..\\Ext",
                 {},
                 "",
                 SlipExit,
                 "The external file path is the template directory ext, nothing written there"},
        StopCase{"directory_that_cannot_be_made",
                 "nowhere\\deep\\dir",
                 {},
                 "",
                 SlipExit,
                 "Cannot make the directory (No such file or directory): nowhere\\deep\\dir"},
        StopCase{"directory_the_interpreter_did_not_make",
                 "nowhere\\deep\\dir",
                 {{"COMSPEC", "/bin/true"}},
                 "",
                 SlipExit,
                 "Cannot write the external files (No such file or directory): "
                 "nowhere\\deep\\dir\\"},
        StopCase{"path_of_89",
                 Long89,
                 {},
                 "",
                 SlipExit,
                 "Cannot write the external files (name longer than 79 characters): " + Long89 +
                     "\\pcbtext.3"},
        // 72, "\" and "pcbtext.3" make 82: never written as a cut "...\pcbtex".
        StopCase{"directory_of_72",
                 std::string(72, 'x'),
                 {},
                 "",
                 SlipExit,
                 "Cannot write the external files (name longer than 79 characters): " +
                     std::string(72, 'x') + "\\pcbtext.3"},
        StopCase{"template_that_cannot_be_opened", "disp", {}, "ext/pcbtext.2", AccessDenied, ""},
        // The second display file's temporary finds the disk full.
        StopCase{"disk_fills", "disp",
                 Shim({{"RUX_SHIM_FAIL", "mkostemp:28"}, {"RUX_SHIM_PATH", "pcbtext.2.rux-"}}), "",
                 DiskFull, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl-C and SIGTERM while the external files are written, with the second
// template read as slowly as the test lets it: the temporaries of pcbtext and
// of the first display file are there, and go with the run.
TEST_F(RuxtintRunTest, StopSignalsDuringTheExternalFilesLeaveTheOldSchemeWhole) {
  PlantOldScheme(dir_);
  const std::string second = ReadFileBytes(dir_ / "ext/pcbtext.2");
  const auto firstTemporary = [&] {
    for (const auto& entry : fs::directory_iterator(dir_ / "disp"))
      if (entry.path().filename().string().starts_with("pcbtext.1.rux-")) return true;
    return false;
  };
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    {
      ReadGate gate(dir_ / "ext/pcbtext.2", second, 0);
      const auto before = Tree(dir_.path());
      auto t = Start(gate.Environment());
      TypeAnswer(*t, 5, LocationPrompt, "bbs");
      TypeAnswer(*t, 6, ExternalPrompt, "disp");
      ASSERT_TRUE(t->WaitFor([&] { return PaletteShown(*t); }));
      for (int slot = 1; slot <= 3; ++slot) PickBlock(*t, slot, slot);
      ASSERT_TRUE(t->WaitForText(12, 16, "Creating external files (002/003)")) << t->Row(12);
      ASSERT_TRUE(t->WaitFor(firstTemporary));
      if (signal == SIGINT)
        t->CtrlC();
      else
        t->Signal(signal);
      gate.Open();
      EXPECT_EQ(t->WaitExit(), signal == SIGINT ? BreakExit : 128 + signal);
      EXPECT_EQ(Tree(dir_.path()), before) << "at the terminal";
    }
    ReadGate gate(dir_ / "ext/pcbtext.2", second, 0);
    const auto before = Tree(dir_.path());
    const RunResult run = RunScripted(dir_, "disp", gate.Environment(), signal, firstTemporary);
    if (signal == SIGINT)
      EXPECT_EQ(run.exitCode, BreakExit);
    else
      EXPECT_EQ(run.signal, signal);
    EXPECT_EQ(Tree(dir_.path()), before) << "from a script";
  }
}

}  // namespace
}  // namespace rux::test
