#include "decompiler/listing_backup.h"

#include "platform/dos_name.h"
#include "platform/host_path.h"

namespace rux {

std::optional<KeptListing> KeepOldListing(DestinationFile& listing, std::string_view backupName) {
  if (!listing.DiffersFromOld()) return std::nullopt;
  const MappedName mapped = MapDosName(backupName);
  DestinationFile backup;
  backup.Create(mapped);
  const KeptListing kept{HostBaseName(listing.ReplacedPath()), HostBaseName(mapped.hostPath)};
  if (listing.OldUnreadable()) {
    // Bytes that cannot be read cannot be copied: the old file itself
    // becomes the backup, and the new listing then takes the empty place.
    backup.CloseByMoving(listing.ReplacedPath());
    return kept;
  }
  SourceFile old;
  old.OpenHost(listing.ReplacedPath(), listing.Name());
  for (std::string_view window = old.Window(); !window.empty(); window = old.Window()) {
    backup.Put(window);
    old.Consume(window.size());
  }
  old.Close();
  backup.Close();
  return kept;
}

std::string KeptListingWarningLine(const KeptListing& kept) {
  return "Warning: the old " + kept.listing + " differs from the new listing and is kept as " +
         kept.backup;
}

}  // namespace rux
