/*
 * Probes a file by really opening it; only an open that succeeded is closed.
 */
#include "changer/file_probe.h"

namespace rux {

ProbeOutcome ProbeOpen(std::string_view dosName, int& error) {
  SourceFile file;
  const ProbeOutcome outcome = file.TryOpen(dosName, error);
  if (outcome == ProbeOutcome::Opened) file.Close();
  return outcome;
}

}  // namespace rux
