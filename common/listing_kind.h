#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/record_format.h"

namespace rux {

// How many leading bytes of a file the tests below look at: a byte order
// mark, a rule of TextWidth "=" and CR LF.
inline constexpr std::size_t ListingProbeSize = 3 + TextWidth + 2;

// A listing starts with an optional UTF-8 byte order mark, then TextWidth
// "=" and CR LF, LF or CR. `start` is the file's first bytes (all of them
// when it is shorter than ListingProbeSize).
bool LooksLikeListing(std::string_view start);

// A record file where a listing belongs: not a listing, no byte order mark,
// at least one record long, no CR and no LF in its first record, and a size
// of whole records. `size` is the whole file's, or nothing for a source that
// is not a regular file, which is then judged by its first record alone.
// Anything else may be a listing with an odd first line, so it compiles.
bool LooksLikeRecordFile(std::string_view start, std::optional<std::uint64_t> size);

}  // namespace rux
