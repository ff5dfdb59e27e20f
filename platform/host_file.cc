/*
 * Moving a ReplacementFile empties the source's descriptor and temporary name, so that one object
 * alone cleans up; Commit closes the temporary before renaming it.
 */
#include "platform/host_file.h"

#include <utility>

namespace rux {

// What a ReplacementFile does the same on every host.

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      destination_(std::move(other.destination_)),
      target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      replacing_(other.replacing_),
      oldUnreadable_(other.oldUnreadable_),
      scanCurrent_(other.scanCurrent_),
      mode_(other.mode_),
      owner_(other.owner_) {}

// After a successful Commit the descriptor is -1 and the temporary's name empty, so this removes
// nothing.
ReplacementFile::~ReplacementFile() { Discard(); }

int ReplacementFile::Commit() {
  if (int error = Finish()) return error;
  return Rename();
}

}  // namespace rux
