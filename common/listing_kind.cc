#include "common/listing_kind.h"

namespace rux {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr char RuleCharacter = '=';

}  // namespace

bool LooksLikeListing(std::string_view start) {
  if (start.starts_with(ByteOrderMark)) start.remove_prefix(ByteOrderMark.size());
  if (start.size() < TextWidth + 1) return false;
  if (start.substr(0, TextWidth).find_first_not_of(RuleCharacter) != std::string_view::npos)
    return false;
  const std::string_view end = start.substr(TextWidth);
  return end.starts_with("\r\n") || end.starts_with("\n");
}

bool LooksLikeRecordFile(std::string_view start) {
  if (LooksLikeListing(start) || start.size() < RecordSize) return false;
  return start.substr(0, RecordSize).find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace rux
