// ruxtint: the colour changer. Without options it is the full-screen
// program; with --text-dir, --external-dir and --colours it runs the same
// steps with those answers and no screen.

#include <array>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "changer/changer_state.h"
#include "changer/changer_texts.h"
#include "changer/console/console.h"
#include "changer/console/screen_device.h"
#include "changer/file_failure.h"
#include "changer/file_probe.h"
#include "changer/run_changer.h"
#include "changer/screen_observer.h"
#include "changer/script_observer.h"
#include "changer/script_run.h"
#include "changer/summary.h"
#include "common/command_line.h"
#include "common/diagnostic.h"
#include "common/stop.h"
#include "platform/dos_name.h"
#include "platform/host_file.h"
#include "platform/interrupt.h"
#include "platform/standard_streams.h"

namespace {

constexpr rux::OptionSpec Options[] = {
    {rux::texts::TextDirOption, true},
    {rux::texts::ExternalDirOption, true},
    {rux::texts::ColoursOption, true},
};
constexpr rux::OptionHelp OptionList[] = {
    {rux::texts::TextDirHelpForm, rux::texts::TextDirHelp},
    {rux::texts::ExternalDirHelpForm, rux::texts::ExternalDirHelp},
    {rux::texts::ColoursHelpForm, rux::texts::ColoursHelp},
};

// The answers of a run without the screen, in code page 437.
struct ScriptAnswers {
  std::string textDirectory;
  std::string externalDirectory;
  std::array<std::uint8_t, 3> colours{};
};

// Nothing when the command line asks for the full-screen program; stops
// with one line on standard error for a wrong one.
std::optional<ScriptAnswers> ReadScriptAnswers(const rux::CommandLine& line) {
  int given = 0;
  for (const rux::OptionSpec& option : Options) given += line.Has(option.name);
  if (given == 0) return std::nullopt;
  if (given != static_cast<int>(std::size(Options)))
    rux::StopWithLine(rux::texts::ScriptNeedsAll, rux::ExitCode::Slip);

  ScriptAnswers answers;
  std::string why;
  auto answer = [&](std::string_view name, std::string& bytes) {
    if (!rux::AnswerBytes(*line.Value(name), bytes, why))
      rux::StopWithLine("--" + std::string(name) + ": " + why, rux::ExitCode::Slip);
  };
  answer(rux::texts::TextDirOption, answers.textDirectory);
  answer(rux::texts::ExternalDirOption, answers.externalDirectory);
  if (!rux::ParseColours(*line.Value(rux::texts::ColoursOption), answers.colours, why))
    rux::StopWithLine("--" + std::string(rux::texts::ColoursOption) + ": " + why,
                      rux::ExitCode::Slip);
  return answers;
}

// The template is looked for before anything is drawn or made.
void CheckTemplate() {
  int error = 0;
  switch (rux::ProbeOpen(rux::texts::TemplateName, error)) {
    case rux::ProbeOutcome::Opened:
      return;
    case rux::ProbeOutcome::Missing: {
      // A missing name still maps: to where the file would be.
      const std::string hostPath = rux::AbsoluteHostPath(rux::texts::TemplateName)
                                       .value_or(std::string(rux::texts::TemplateName));
      rux::StopOnFile(rux::ExitCode::NotFound,
                      {rux::texts::TemplateName, hostPath, rux::texts::NoTemplateReason});
    }
    case rux::ProbeOutcome::Failed:
      rux::StopNamingFile(error, rux::FileOp::Open, rux::texts::TemplateName,
                          rux::ProbeFailureReason(error));
  }
}

void EndRun(rux::ChangerEnd end, const rux::ChangerState& state) {
  rux::RunBeforeStop();
  // The template was there at start and has gone since.
  if (end == rux::ChangerEnd::NoTemplate)
    rux::StopWithLine(rux::texts::NoTemplateLine, rux::ExitCode::NotFound);
  rux::WriteStandardOutput(rux::SummaryLine(state.externalWritten, state.externalPath,
                                            rux::ExternalHostDirectory(state.externalPath)));
}

void RunWithoutScreen(const ScriptAnswers& answers) {
  rux::InstallConverterInterrupts();
  rux::HeadlessDevice device(
      rux::ScriptKeys(answers.textDirectory, answers.externalDirectory, answers.colours),
      [] { rux::StopWithLine(rux::texts::ScriptStuck, rux::ExitCode::Slip); });
  rux::ScriptObserver observer(rux::WriteStandardError, [](std::string_view line) {
    rux::StopWithLine(line, rux::ExitCode::Slip);
  });
  constexpr int Columns = 80;
  constexpr int Rows = 25;
  constexpr std::uint8_t LightGreyOnBlack = 0x07;
  rux::Console console(device, Columns, Rows, LightGreyOnBlack,
                       [] { rux::StopWithMessage(rux::texts::BreakLine, rux::ExitCode::Break); });
  rux::ChangerState state;
  EndRun(rux::RunChanger(console, state, observer), state);
}

void RunOnTheScreen() {
  std::string error;
  std::unique_ptr<rux::ScreenDevice> device = rux::ScreenDevice::Open(error);
  if (!device) rux::StopWithLine(error, rux::ExitCode::NoTerminal);

  // Every stop message, the run-time error report among them, must reach
  // the shell after the screen is back as it was.
  rux::SetBeforeStop(rux::RestoreScreen);

  rux::Console console(*device, device->Columns(), device->Rows(), device->StartAttribute(),
                       [] { rux::StopWithMessage(rux::texts::BreakLine, rux::ExitCode::Break); });
  rux::ScreenObserver observer(console);
  rux::ChangerState state;
  EndRun(rux::RunChanger(console, state, observer), state);
}

}  // namespace

int main(int argc, char** argv) {
  rux::UseBinaryStreams();
  const rux::ProgramHelp help{"ruxtint", rux::texts::UsageLine, rux::texts::HelpSummary,
                              OptionList};
  const rux::CommandLine line = rux::ReadCommandLine(argc, argv, Options, help);
  // A script's answers are read in the locale's character set, as typed keys are.
  std::setlocale(LC_ALL, "");
  const std::optional<ScriptAnswers> answers = ReadScriptAnswers(line);
  CheckTemplate();
  if (answers) {
    RunWithoutScreen(*answers);
  } else {
    RunOnTheScreen();
  }
  return 0;
}
