/*
 * Tells listings from record files by their first bytes, and record files by the size too when it
 * is known. The record test asks the listing test first, so no input counts as both.
 */
#include "common/listing_kind.h"

#include "common/utf8.h"

namespace rux {

namespace {

constexpr char RuleCharacter = '=';

}  // namespace

bool LooksLikeListing(std::string_view start) {
  if (start.starts_with(Utf8ByteOrderMark)) start.remove_prefix(Utf8ByteOrderMark.size());
  // One byte beyond the rule must be there, as `end` reads it.
  if (start.size() < TextWidth + 1) return false;
  if (start.substr(0, TextWidth).find_first_not_of(RuleCharacter) != std::string_view::npos)
    return false;
  const char end = start[TextWidth];
  return end == '\r' || end == '\n';
}

bool LooksLikeRecordFile(std::string_view start, std::optional<std::uint64_t> size) {
  if (LooksLikeListing(start) || start.starts_with(Utf8ByteOrderMark)) return false;
  if (start.size() < RecordSize || (size && *size % RecordSize != 0)) return false;
  return start.substr(0, RecordSize).find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace rux
