// RUXD: turns the board's prompt record file into a listing to edit.

#include "common/command_line.h"
#include "common/converter_front_end.h"
#include "common/converter_output.h"
#include "common/diagnostic.h"
#include "common/host_options.h"
#include "decompiler/decompile_records.h"
#include "decompiler/ruxd_texts.h"
#include "platform/interrupt.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
  rux::UseBinaryStreams();
  rux::SetProgramName("ruxd");
  rux::ExpectDosName(rux::ruxd::DestinationName);
  // A second name, since a run also creates this file when an old listing differs from the new
  // one.
  rux::ExpectDosName(rux::ruxd::BackupName);
  const rux::ProgramHelp help{"ruxd", rux::ruxd::UsageLine, rux::ruxd::HelpSummary,
                              rux::ruxd::OptionsHelp};
  const rux::CommandLine line = rux::ReadCommandLine(argc, argv, rux::ruxd::Options, help);
  rux::InstallConverterInterrupts();
  rux::StartConverterOutput(line.Has("quiet"));
  rux::FoundSource source =
      rux::ConverterFrontEnd(rux::ruxd::TitleLine, rux::ruxd::UsageLine, line.arguments);
  // Raw ends a record's text at its first CR or Ctrl-Z; Utf8 converts the whole text field.
  rux::DecompileRecords(source,
                        line.Has("utf8") ? rux::ListingEncoding::Utf8 : rux::ListingEncoding::Raw);
  rux::EndConverter();
}
