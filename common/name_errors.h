#pragma once

#include <string>
#include <string_view>

#include "platform/dos_name.h"
#include "platform/host_file.h"

namespace rux {

// What the programs say and do about a DOS name that maps to no file.

// The host path a DOS name resolves to. Stops with PathNotFound when it cannot
// name a file or is longer than `nameLimit`, and with the failure's error
// when the lookup could not be completed.
std::string HostPathOf(std::string_view dosName, FileOp op, std::size_t nameLimit = DosNameLimit);

// The DOS error number of a name that did not map, during `op`.
int UnmappedError(const MappedName& mapped, FileOp op);

// What the standard-error line says about a name that did not map.
std::string UnmappedReason(const MappedName& mapped);

// `reason`, with a note when the name selects a drive whose variable is not
// set (the drive then stands for the host root, rarely what was meant).
std::string WithDriveNote(std::string reason, std::string_view dosName);

// "RUX_DRIVE_X is not set" when the name selects drive X and that variable
// is not set; else empty. Such a drive stands for the host root when read,
// but nothing is made there.
std::string UnsetDriveReason(std::string_view dosName);

// Stops with the run-time error of a name that did not map.
[[noreturn]] void StopOnUnmappedName(const MappedName& mapped, FileOp op);

}  // namespace rux
