// RUXC: compiles an edited prompt listing back into the board's record file.

#include "common/command_line.h"
#include "common/converter_front_end.h"
#include "common/converter_output.h"
#include "common/diagnostic.h"
#include "common/host_options.h"
#include "compiler/compile_listing.h"
#include "compiler/ruxc_texts.h"
#include "platform/interrupt.h"
#include "platform/standard_streams.h"

// Runs the listing-to-record conversion as a fixed sequence: set up the process, parse the
// options, let the front end find the source, then compile it.
int main(int argc, char** argv) {
  rux::UseBinaryStreams();
  rux::SetProgramName("ruxc");
  rux::ExpectDosName(rux::ruxc::DestinationName);
  const rux::ProgramHelp help{"ruxc", rux::ruxc::UsageLine, rux::ruxc::HelpSummary,
                              rux::ruxc::OptionsHelp};
  const rux::CommandLine line = rux::ReadCommandLine(argc, argv, rux::ruxc::Options, help);
  rux::InstallConverterInterrupts();
  // Output is set up with the quiet choice before the front end receives the title line.
  rux::StartConverterOutput(line.Has("quiet"));
  rux::FoundSource source =
      rux::ConverterFrontEnd(rux::ruxc::TitleLine, rux::ruxc::UsageLine, line.arguments);
  rux::CompileListing(source, line.Has("utf8"));
  // No return statement follows: if this call returns, main ends with status 0.
  rux::EndConverter();
}
