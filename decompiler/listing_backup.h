#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/text_file.h"

namespace rux {

// The host names of a listing that was kept and of its backup.
struct KeptListing {
  std::string listing;
  std::string backup;
};

// Before a new listing replaces the old one: when their bytes differ (an
// edit, or a template of that name), copies the old file to `backupName`,
// through a replacement of its own, complete and on disk before the caller
// closes `listing`. An old file this user may not read is moved to
// `backupName` whole instead. Equal files, or no old file, keep nothing. Any
// failure (a read that fails, a backup that cannot be made) stops the
// program with the run-time error report, the old listing untouched.
std::optional<KeptListing> KeepOldListing(DestinationFile& listing, std::string_view backupName);

// The console line that tells where the old listing went.
std::string KeptListingWarningLine(const KeptListing& kept);

}  // namespace rux
