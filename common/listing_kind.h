#pragma once

#include <cstddef>
#include <string_view>

#include "common/record_format.h"

namespace rux {

// How many leading bytes of a file the tests below look at: a byte order
// mark, a rule of TextWidth "=" and CR LF.
inline constexpr std::size_t ListingProbeSize = 3 + TextWidth + 2;

// A listing starts with an optional UTF-8 byte order mark, then TextWidth
// "=" and CR LF or LF. `start` is the file's first bytes (all of them when
// it is shorter than ListingProbeSize).
bool LooksLikeListing(std::string_view start);

// A record file where a listing belongs: not a listing, at least one record
// long, and no CR and no LF in its first record.
bool LooksLikeRecordFile(std::string_view start);

}  // namespace rux
