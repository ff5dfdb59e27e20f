/*
 * Runs the changer's steps in their fixed order, with the console, the state and the observer
 * handed from step to step.
 */
#include "changer/run_changer.h"

#include "changer/banner.h"
#include "changer/colour_picker.h"
#include "changer/external_files.h"
#include "changer/setup_prompts.h"
#include "changer/template_compile.h"

namespace rux {

ChangerEnd RunChanger(Console& console, ChangerState& state, RunObserver& observer) {
  ShowBanner(console);
  AskTextLocation(console, observer);
  AskExternalPath(console, state, observer);
  PickColours(console, state);
  const bool templateFound = CompileTemplate(state, observer);
  // Without a template both steps are skipped, but the screen is still cleared and flushed below.
  if (templateFound) {
    WriteExternalFiles(state, observer);
    state.scheme.PutInPlace();
  }
  console.ClearScreen();
  console.Flush();  // the final clear shows before the terminal is handed back
  return templateFound ? ChangerEnd::Done : ChangerEnd::NoTemplate;
}

}  // namespace rux
