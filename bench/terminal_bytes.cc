// Drives one full ruxtint run on the colouring example in a pseudo-terminal
// and counts the bytes it sends to the terminal: in all, and per step (the
// output that one answer or key brings about). With a file name argument,
// every byte sent is also written there for a closer look; NAME=VALUE
// arguments run it under another TERM or locale.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/program_runner.h"
#include "tests/pty_terminal.h"

namespace {

using rux::test::PtyTerminal;
namespace fs = std::filesystem;

// Long enough for the program to finish drawing after a key: the next key
// then never finds the previous update still pending.
constexpr std::chrono::milliseconds SettleTime(200);
constexpr std::chrono::seconds StepTimeout(20);
constexpr std::size_t RecordFileSize = 59840;
constexpr int ExternalTemplates = 3;
constexpr std::size_t MostBytesPerArrow = 40;
constexpr std::size_t RunBytesGoal = 6 * 1024;

bool ScreenShows(const PtyTerminal& terminal, std::string_view text) {
  for (int row = 1; row <= terminal.RowCount(); ++row)
    if (terminal.Row(row).find(text) != std::string::npos) return true;
  return false;
}

struct Step {
  std::string name;
  std::size_t bytes;
};

class Recorder {
 public:
  explicit Recorder(PtyTerminal& terminal) : terminal_(terminal) {}

  // Does `act`, then reads output until `done` holds; false on timeout.
  bool Run(const std::string& name, const std::function<void()>& act,
           const std::function<bool()>& done) {
    act();
    const bool reached = terminal_.WaitFor(done, StepTimeout);
    Close(name);
    return reached;
  }

  // Does `act` and takes in what follows until the output is quiet.
  void Key(const std::string& name, const std::function<void()>& act) {
    act();
    terminal_.WaitFor([] { return false; }, SettleTime);
    Close(name);
  }

  void Close(const std::string& name) {
    const std::size_t now = terminal_.Log().size();
    steps_.push_back({name, now - seen_});
    seen_ = now;
  }

  const std::vector<Step>& Steps() const { return steps_; }

 private:
  PtyTerminal& terminal_;
  std::size_t seen_ = 0;
  std::vector<Step> steps_;
};

}  // namespace

int main(int argc, char** argv) {
  rux::test::TempDir dir;
  fs::copy(fs::path(EXAMPLES_DIR) / "colouring", dir.path(), fs::copy_options::recursive);
  const std::string board = dir / "board";
  fs::create_directory(board);
  rux::test::WriteFileBytes(board + "/pcbtext", "");
  const std::string external = board + "/display";

  PtyTerminal::Options options;
  options.binary = RUXTINT_BINARY;
  options.directory = dir.path();
  // NAME=VALUE arguments set the program's environment (TERM, LANG), the
  // first other argument names the file for the bytes.
  const char* logFile = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos)
      logFile = argv[i];
    else
      options.env.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
  }
  PtyTerminal terminal(options);
  Recorder recorder(terminal);
  auto shows = [&](std::string_view text) {
    return [&terminal, text] { return ScreenShows(terminal, text); };
  };

  bool ok =
      recorder.Run(
          "banner and first prompt", [] {}, shows("Location of Pcbtext:")) &&
      recorder.Run(
          "location answer", [&] { terminal.Type(board + "\r"); },
          shows("Path to place external files in:")) &&
      recorder.Run(
          "external path answer", [&] { terminal.Type(external + "\r"); }, shows("( Color 1 )"));
  // Each pick walks the palette a few colours on, as an operator would.
  const int moves[] = {3, 5, -2};
  for (int slot = 0; ok && slot < 3; ++slot) {
    const int count = moves[slot] < 0 ? -moves[slot] : moves[slot];
    for (int i = 0; i < count; ++i)
      recorder.Key("colour " + std::to_string(slot + 1) + " move",
                   [&] { moves[slot] < 0 ? terminal.Left() : terminal.Right(); });
    if (slot < 2) {
      const std::string next = "( Color " + std::to_string(slot + 2) + " )";
      ok = recorder.Run(
          "colour " + std::to_string(slot + 1) + " pick", [&] { terminal.Enter(); }, shows(next));
    }
  }
  int exitCode = -1;
  if (ok) {
    terminal.Enter();
    exitCode = terminal.WaitExit(StepTimeout);
    recorder.Close("colour 3 pick, compile, external files, exit");
  }

  std::error_code error;
  const bool compiled = fs::file_size(dir / "pcbtext", error) == RecordFileSize;
  int externals = 0;
  for (int n = 1; n <= ExternalTemplates; ++n)
    externals += fs::exists(external + "/pcbtext." + std::to_string(n));

  const std::string& log = terminal.Log();
  if (logFile != nullptr) rux::test::WriteFileBytes(logFile, log);
  const Step* largest = nullptr;
  for (const Step& step : recorder.Steps()) {
    std::printf("%8zu  %s\n", step.bytes, step.name.c_str());
    if (largest == nullptr || step.bytes > largest->bytes) largest = &step;
  }
  std::printf("total %zu bytes in %zu steps; largest step %zu bytes (%s)\n", log.size(),
              recorder.Steps().size(), largest != nullptr ? largest->bytes : 0,
              largest != nullptr ? largest->name.c_str() : "none");
  // The figures the output is held to: an arrow key in the picker, and the run.
  std::size_t arrowKeys = 0, moveBytes = 0, mostPerMove = 0;
  for (const Step& step : recorder.Steps()) {
    if (!step.name.ends_with(" move")) continue;
    ++arrowKeys;
    moveBytes += step.bytes;
    mostPerMove = std::max(mostPerMove, step.bytes);
  }
  std::printf(
      "arrow keys in the picker: %zu, at most %zu bytes each, %.1f on average (goal %zu)\n",
      arrowKeys, mostPerMove,
      arrowKeys != 0 ? static_cast<double>(moveBytes) / static_cast<double>(arrowKeys) : 0.0,
      MostBytesPerArrow);
  std::printf("whole run: %zu bytes (goal under %zu)\n", log.size(), RunBytesGoal);
  if (!ok || exitCode != 0 || !compiled || externals != ExternalTemplates) {
    std::fprintf(stderr, "the run did not complete: exit %d, pcbtext %s, %d external files\n",
                 exitCode, compiled ? "written" : "missing", externals);
    return 1;
  }
  return 0;
}
