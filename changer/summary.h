#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rux {

// The line for the shell once a run has written pcbtext, ended by LF, such
// as "ruxtint: wrote pcbtext and 3 external display files into D:\DISPLAY\ "
// "(/srv/bbs/display)"; worded for one file and for none. `externalPath` is
// the directory as typed (code page 437, with its backslash), `hostDirectory`
// the host directory it names.
std::string SummaryLine(std::uint64_t written, std::string_view externalPath,
                        std::string_view hostDirectory);

// The absolute host path that a DOS name maps to, or nothing when it maps
// to none.
std::optional<std::string> AbsoluteHostPath(std::string_view dosName);

// The host directory that an ExternalPath (ending in its one backslash)
// names, as an absolute path; the path as given when it names nothing.
std::string ExternalHostDirectory(std::string_view externalPath);

// Code page 437 bytes as UTF-8, for lines on the shell's output.
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace rux
