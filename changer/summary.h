#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rux {

// The line for the shell once a run has written pcbtext, ended by LF, such
// as "ruxtint: wrote pcbtext and 3 external display files into D:\DISPLAY\ "
// "(/srv/bbs/display)"; worded for one file and for none. A host directory
// with control bytes is shown in the shell's $'...' form. `externalPath` is
// the directory as typed (code page 437, with its backslash), `hostDirectory`
// the host directory it names, in the locale's character set.
std::string SummaryLine(std::uint64_t written, std::string_view externalPath,
                        std::string_view hostDirectory);

// The host directory that an ExternalPath (ending in its one backslash)
// names, as an absolute path; the path as given when it names nothing.
std::string ExternalHostDirectory(std::string_view externalPath);

}  // namespace rux
