// ruxtint: the interactive colour changer. It takes no arguments and ignores
// what it is given, but for a lone --help or --version.

#include <memory>
#include <string>

#include "changer/changer_state.h"
#include "changer/changer_texts.h"
#include "changer/console/console.h"
#include "changer/console/terminal_device.h"
#include "changer/run_changer.h"
#include "common/diagnostic.h"
#include "common/host_options.h"
#include "common/run_error.h"

namespace {

constexpr int NoTerminalExit = 1;
constexpr int NoTemplateExit = 2;
constexpr int BreakExit = 255;

}  // namespace

int main(int argc, char** argv) {
  rux::SetProgramName("ruxtint");
  rux::AnswerHostOptions(argc, argv, {"ruxtint", rux::texts::UsageLine, rux::texts::HelpSummary});
  std::string error;
  std::unique_ptr<rux::TerminalDevice> device = rux::TerminalDevice::Open(error);
  if (!device) rux::StopWithMessage(error, NoTerminalExit);

  // Every stop message, the run-time error report among them, must reach
  // the shell after the terminal is back as it was.
  rux::SetBeforeStop(rux::RestoreTerminal);

  rux::Console console(*device, device->Columns(), device->Rows(), device->StartAttribute(),
                       [] { rux::StopWithMessage(rux::texts::BreakLine, BreakExit); });
  rux::ChangerState state;
  const rux::ChangerEnd end = rux::RunChanger(console, state);
  if (end == rux::ChangerEnd::NoTemplate)
    rux::StopWithMessage(rux::texts::NoTemplateLine, NoTemplateExit);
  rux::RestoreTerminal();
  return 0;
}
