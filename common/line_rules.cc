#include "common/line_rules.h"

#include <algorithm>
#include <cstring>

#include "common/record_format.h"
#include "common/text_file.h"

namespace rux {

unsigned char ReadRawByte(ByteSource& source) {
  const std::string_view window = source.Window();
  if (window.empty()) return CtrlZ;
  source.Consume(1);
  return static_cast<unsigned char>(window.front());
}

FixedText<TextWidth> FitToWidth(std::string_view text) {
  FixedText<TextWidth> fitted(text);
  fitted.Resize(TextWidth, ' ');
  return fitted;
}

void WriteRecord(DestinationFile& destination, std::string_view text) {
  destination.PutByte(static_cast<char>(AttributeByte));
  destination.PutFitted(text, TextWidth, ' ');
}

void WriteListingLine(DestinationFile& destination, std::string_view text) {
  destination.Put(text);
  WriteLineEnd(destination);
}

void WriteLineEnd(DestinationFile& destination) {
  static constexpr char LineEnd[] = {static_cast<char>(CR), static_cast<char>(LF)};
  destination.Put(std::string_view(LineEnd, sizeof LineEnd));
}

}  // namespace rux
