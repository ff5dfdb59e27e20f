#include "changer/summary.h"

#include <optional>

#include "changer/changer_texts.h"
#include "changer/host_name.h"
#include "common/cp437.h"
#include "common/escaped_text.h"
#include "platform/dos_name.h"

namespace rux {

std::string SummaryLine(std::uint64_t written, std::string_view externalPath,
                        std::string_view hostDirectory) {
  std::string line = std::string(texts::SummaryOpening);
  if (written == 0) return line + std::string(texts::SummaryNoFiles) + "\n";
  line += std::to_string(written);
  line += written == 1 ? texts::SummaryOneFile : texts::SummaryFiles;
  line += Cp437ToUtf8(externalPath);
  line += " (";
  // The DOS path's bytes all became glyphs; the host directory is the
  // host's own bytes, the current directory's among them.
  line += Escaped(hostDirectory, EscapeStyle::Shell);
  line += ")\n";
  return line;
}

std::string ExternalHostDirectory(std::string_view externalPath) {
  std::string_view directory = externalPath;
  if (directory.ends_with(texts::DirectorySeparator))
    directory.remove_suffix(texts::DirectorySeparator.size());
  return AbsoluteHostPath(HostName(directory)).value_or(HostName(externalPath));
}

}  // namespace rux
