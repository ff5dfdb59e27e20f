/*
 * Turns numbered templates into display files: each index up to the count is probed and named,
 * then its template's first line is read, has its tokens substituted and is written out. The line
 * travels through state.templateLine, which the substitution changes in place. Finished files are
 * handed to state.scheme, and the caller must put the scheme in place before they stand under
 * their final names.
 */
#include "changer/external_files.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "changer/changer_texts.h"
#include "changer/file_failure.h"
#include "changer/file_probe.h"
#include "changer/host_name.h"
#include "changer/token_substitution.h"
#include "common/diagnostic.h"
#include "common/line_rules.h"
#include "common/listing_reader.h"
#include "common/record_format.h"
#include "common/text_file.h"
#include "platform/dos_name.h"
#include "platform/host_file.h"

namespace rux {

namespace {

void WriteExternalFile(ChangerState& state, const std::string& templateName,
                       const std::string& displayName) {
  SourceFile source;
  source.Open(templateName);
  DestinationFile display;
  display.Create(displayName);
  state.templateLine = ListingReader(source, false).ReadLine(TextCapacity);
  SubstituteTokens(state);
  display.Put(state.templateLine);
  source.Close();
  // Handed over, not placed here, so a stop at file 10 leaves files 1 to 9 out of the directory
  // too.
  display.CloseInto(state.scheme);
}

}  // namespace

std::string DisplayFileName(std::string_view externalPath, std::uint64_t number) {
  return std::string(externalPath) + std::string(texts::ExternalFilePrefix) +
         std::to_string(number);
}

void WriteExternalFiles(ChangerState& state, RunObserver& observer) {
  // Replacements made inside the external templates add no files.
  const std::uint64_t total = state.externalCount;
  observer.Counted(0, total);
  if (total == 0) return;

  for (std::uint64_t index = 1; index <= total; ++index) {
    // Told before the probe, so a skipped number still moves the counter.
    observer.Counted(index, total);
    const std::string number = std::to_string(index);
    const std::string templateName = std::string(texts::ExternalTemplatePrefix) + number;
    int error = 0;
    const ProbeOutcome probe = ProbeOpen(templateName, error);
    // A gap does not end the run: with templates 1 and 3 and a count of 3, both are written.
    if (probe == ProbeOutcome::Missing) continue;
    // A template that is there but cannot be read is a failure, never a skip.
    if (probe == ProbeOutcome::Failed)
      StopNamingFile(error, FileOp::Open, templateName, ProbeFailureReason(error));
    const std::string displayName = DisplayFileName(state.externalPath, index);
    // A display file whose name does not fit is never written under a cut name.
    if (displayName.size() > DosNameLimit)
      StopNamingFile(Number(RunError::PathNotFound), FileOp::Create, HostName(displayName),
                     texts::NameTooLong);
    WriteExternalFile(state, templateName, HostName(displayName));
    ++state.externalWritten;
  }
}

}  // namespace rux
