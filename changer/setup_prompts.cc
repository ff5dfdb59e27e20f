#include "changer/setup_prompts.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "changer/changer_texts.h"
#include "changer/external_directory.h"
#include "changer/file_failure.h"
#include "changer/file_probe.h"
#include "changer/host_name.h"
#include "changer/screen_layout.h"
#include "changer/template_compile.h"
#include "common/name_errors.h"
#include "common/record_format.h"
#include "platform/dos_name.h"
#include "platform/exit_codes.h"
#include "platform/host_file.h"

namespace rux {

namespace {

constexpr std::uint8_t LocationRow = 5;
constexpr std::uint8_t ExternalPathRow = 6;
constexpr std::uint8_t FirstColumn = 1;

std::string Capped(std::string text, std::size_t capacity) {
  if (text.size() > capacity) text.resize(capacity);
  return text;
}

}  // namespace

void AskTextLocation(Console& console, RunObserver& observer) {
  for (;;) {
    console.SetForeground(LightGrey);
    console.MoveCursor(FirstColumn, LocationRow);
    console.ClearRowEnd();
    console.WriteText(texts::LocationPrompt);
    const std::string answer = console.EditLine();
    observer.Answered();
    const std::string name = Capped(answer + std::string(texts::ProbeSuffix), TextCapacity);
    // A name that does not fit names no file: never one cut to fit.
    if (name.size() > DosNameLimit) {
      observer.AskedAgain(PromptReason(texts::WhyNoPcbtext, texts::NameTooLong, name));
      continue;
    }
    int error = 0;
    switch (ProbeOpen(HostName(name), error)) {
      case ProbeOutcome::Opened:
        return;
      case ProbeOutcome::Missing:
        observer.AskedAgain(PromptReason(texts::WhyNoPcbtext, texts::NotThere, name));
        break;
      case ProbeOutcome::Failed:
        observer.AskedAgain(PromptReason(texts::WhyNoPcbtext, DosErrorReason(error), name));
        break;
    }
  }
}

void AskExternalPath(Console& console, ChangerState& state, RunObserver& observer) {
  for (;;) {
    // No colour of its own: the prompt stands in what the location prompt set.
    console.MoveCursor(FirstColumn, ExternalPathRow);
    console.ClearRowEnd();
    console.WriteText(texts::ExternalPathPrompt);
    const std::string answer = console.EditLine();
    observer.Answered();
    const std::string path = Capped(answer + std::string(texts::DirectorySeparator), TextCapacity);
    // Whatever would stop the external files is found here, before any file
    // is replaced; without external files nothing needs the directory.
    const std::uint64_t files = CountExternalFiles(path);
    std::string why = files > 0 ? RefusalBeforeMaking(path, files) : std::string();
    if (why.empty()) why = MakeExternalDirectory(console, answer, observer.ChildOutputTo());
    if (why.empty() && files > 0) why = RefusalAfterMaking(path);
    // The row on which the interpreter's words appear.
    console.MoveCursor(FirstColumn, ReasonRow);
    console.ClearRowEnd();
    if (why.empty()) {
      state.externalPath = path;
      return;
    }
    observer.AskedAgain(why);
  }
}

}  // namespace rux
