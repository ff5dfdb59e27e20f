#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rux {

// The longest DOS name that goes into a record; a longer one names no file
// (it is never cut into another name). A name typed on a command line may be
// longer: its caller gives the limit.
inline constexpr std::size_t DosNameLimit = 79;

enum class MapOutcome {
  Mapped,        // hostPath is where the name leads (the file need not exist)
  Unnamed,       // the name cannot name a file (empty, a component of dots)
  TooLong,       // more than nameLimit characters
  LookupFailed,  // the file system could not answer: error, failedAt
};

// A DOS name and what it maps to on the host.
struct MappedName {
  std::string dosName;
  MapOutcome outcome = MapOutcome::Unnamed;
  // Mapped: the host path. Otherwise the path the name would take as
  // written, for messages.
  std::string hostPath;
  int error = 0;                         // LookupFailed: errno of the call that failed
  std::string failedAt;                  // LookupFailed: the host path that call was given
  std::size_t nameLimit = DosNameLimit;  // the longest name the caller allowed
};

// Maps a DOS file name onto the host file system.
//
// "\" and "/" both separate components. "X:" selects a drive: the host
// directory named by RUX_DRIVE_X (letter in upper case) when that is set,
// else the host root. A leading separator starts at the root of the drive
// (the host root when no drive is given); any other name is relative to the
// current directory. Each existing component is matched ignoring ASCII case
// (an exact match wins, else the first match in byte order of names); a
// component that matches nothing keeps the case in which it was written.
// "NAME." is "NAME"; "." and ".." are the usual directories.
//
// The whole path is tried exactly first; a directory is read only when that
// misses, and a directory already read in this run is not read again while
// it is unchanged. Only "no such entry" and "not a directory" count as a
// miss; any other failure of the file system is LookupFailed.
//
// On Windows a DOS name is a Windows path: "X:" is the real drive X, the
// file system matches case itself (no directory is read, no lookup can
// fail), the host path has "\" between components, and a name that is not
// UTF-8 names nothing (Unnamed).
MappedName MapDosName(std::string_view dosName, std::size_t nameLimit = DosNameLimit);

// The host path of a name that maps (MapOutcome::Mapped), else nothing.
std::optional<std::string> ResolveDosName(std::string_view dosName);

// The same path from the root (relative ones joined to the current
// directory, "." and ".." worked out), or nothing when the name maps to none.
std::optional<std::string> AbsoluteHostPath(std::string_view dosName);

// Declares a name that the run will look up, so that the one read of its
// directories keeps the entries it needs (names looked up without being
// declared are kept too, at the cost of a second read of a directory that
// was read for other names).
void ExpectDosName(std::string_view dosName);

// "RUX_DRIVE_X" when the name selects drive X and that variable is not set
// (the drive is then the host root); else empty.
std::string UnsetDriveVariable(std::string_view dosName);

// The file layer's own changes: a file put in place by this run changes
// its directory, and would make the next lookup there read it again. True
// when the read of `directory` is current (call before the change);
// AdoptOwnEntry then keeps that read current with the new entry `hostPath`
// (call right after it is in place).
bool DirectoryScanCurrent(const std::string& directory);
void AdoptOwnEntry(const std::string& hostPath);

// Forgets every directory read so far (tests, and a run that must see
// changes within the file system's timestamp resolution).
void ForgetDirectoryScans();

// How many directories have been read since the start (tests, benchmarks).
std::size_t DirectoryScanCount();

}  // namespace rux
