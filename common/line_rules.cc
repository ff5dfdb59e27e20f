#include "common/line_rules.h"

#include <algorithm>
#include <cstring>

#include "common/record_format.h"
#include "common/text_file.h"

namespace rux {

void ReadLineCapped(ByteSource& source, TextSpan& line, std::size_t cap) {
  // One scan serves both steps: what stands before the line's CR or Ctrl-Z
  // is collected up to the cap and skipped beyond it.
  cap = std::min(cap, line.capacity());
  for (;;) {
    const std::string_view window = source.Window();
    if (window.empty()) return;
    const std::size_t stop = source.StopInWindow();
    line.Append(window.substr(0, std::min(stop, cap - line.size())));
    if (stop == window.size()) {
      source.Consume(stop);
      continue;
    }
    if (window[stop] != static_cast<char>(CR)) {
      source.Consume(stop);  // a Ctrl-Z stays: the logical end of the text
      return;
    }
    if (stop + 1 < window.size()) {
      source.Consume(stop + (window[stop + 1] == static_cast<char>(LF) ? 2 : 1));
      return;
    }
    source.Consume(stop + 1);
    if (source.Peek() == LF) source.Skip();  // the LF may start the next load
    return;
  }
}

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
