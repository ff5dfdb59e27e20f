// RUXC: compiles an edited prompt listing back into the board's record file.

#include <cstdlib>

#include "common/converter_front_end.h"
#include "common/converter_output.h"
#include "common/diagnostic.h"
#include "common/host_options.h"
#include "common/interrupt.h"
#include "compiler/compile_listing.h"
#include "compiler/ruxc_texts.h"

int main(int argc, char** argv) {
  rux::SetProgramName("ruxc");
  rux::ExpectDosName(rux::ruxc::DestinationName);
  rux::AnswerHostOptions(argc, argv, {"ruxc", rux::ruxc::UsageLine, rux::ruxc::HelpSummary});
  rux::InstallConverterInterrupts();
  rux::StartConverterOutput();
  rux::FoundSource source =
      rux::ConverterFrontEnd(rux::ruxc::TitleLine, rux::ruxc::UsageLine, argc, argv);
  rux::CompileListing(source);
  rux::EndConverter(EXIT_SUCCESS);
}
