/*
 * Turns a failed DOS name mapping into an error number and a reason, and stops the program with
 * both. HostPathOf is the usual way in: it returns the host path when the name maps and otherwise
 * hands the result to StopOnUnmappedName, which takes the number from UnmappedError and the text
 * from UnmappedReason. That text passes through WithDriveNote, which adds the unset drive variable
 * if there is one.
 */
#include "common/name_errors.h"

#include <cstring>

#include "common/diagnostic.h"
#include "common/stop.h"
#include "platform/exit_codes.h"

namespace rux {

int UnmappedError(const MappedName& mapped, FileOp op) {
  if (mapped.outcome == MapOutcome::LookupFailed)
    return DosError(mapped.error, op, mapped.failedAt);
  // A name that cannot name a file at all is reported as "path not found".
  return Number(RunError::PathNotFound);
}

std::string UnmappedReason(const MappedName& mapped) {
  std::string reason;
  switch (mapped.outcome) {
    case MapOutcome::TooLong:
      reason = "name longer than " + std::to_string(mapped.nameLimit) + " characters";
      break;
    case MapOutcome::LookupFailed:
      reason = std::strerror(mapped.error);
      // The path is put in front only when the lookup failed somewhere other than at the full host
      // path, which the error line names anyway.
      if (mapped.failedAt != mapped.hostPath) reason = ShownPath(mapped.failedAt) + ": " + reason;
      break;
    case MapOutcome::Unnamed:
    case MapOutcome::Mapped:
      reason = "not a file name";
      break;
  }
  return WithDriveNote(std::move(reason), mapped.dosName);
}

std::string UnsetDriveReason(std::string_view dosName) {
  std::string variable = UnsetDriveVariable(dosName);
  if (variable.empty()) return {};
  return variable + " is not set";
}

std::string WithDriveNote(std::string reason, std::string_view dosName) {
  const std::string note = UnsetDriveReason(dosName);
  if (!note.empty()) reason += "; " + note;
  return reason;
}

void StopOnUnmappedName(const MappedName& mapped, FileOp op) {
  // FailedFile only views its strings. The temporary reason lives until the call ends, and the
  // call does not return.
  StopWithRunError(UnmappedError(mapped, op), op, 0,
                   {mapped.dosName, mapped.hostPath, UnmappedReason(mapped)});
}

std::string HostPathOf(std::string_view dosName, FileOp op, std::size_t nameLimit) {
  MappedName mapped = MapDosName(dosName, nameLimit);
  if (mapped.outcome != MapOutcome::Mapped) StopOnUnmappedName(mapped, op);
  return mapped.hostPath;
}

}  // namespace rux
