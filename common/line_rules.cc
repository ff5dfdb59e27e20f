#include "common/line_rules.h"

#include <algorithm>

#include "common/record_format.h"
#include "common/text_file.h"

namespace rux {

FixedText<TextCapacity> ReadLineCapped(ByteSource& source, std::size_t cap, LineCut* cut) {
  // One scan serves both steps: what stands before the line's CR or Ctrl-Z
  // is collected up to the cap and skipped beyond it.
  FixedText<TextCapacity> line;
  cap = std::min(cap, TextCapacity);
  for (;;) {
    const std::string_view window = source.Window();
    if (window.empty()) return line;
    const std::size_t stop = source.StopInWindow();
    const std::size_t kept = std::min(stop, cap - line.size());
    line.Append(window.substr(0, kept));
    if (cut != nullptr && kept < stop) cut->Note(window.substr(kept, stop - kept), stop - kept);
    if (stop == window.size()) {
      source.Consume(stop);
      continue;
    }
    if (window[stop] != static_cast<char>(CR)) {
      source.Consume(stop);  // a Ctrl-Z stays: the logical end of the text
      return line;
    }
    source.Consume(stop + 1);
    if (source.Peek() == LF) source.Skip();  // the LF may start the next block
    return line;
  }
}

namespace {

// Moves bytes into the result until CR, Ctrl-Z (and LF when `lfStops`), the
// physical end or `cap`.
FixedText<TextCapacity> Collect(ByteSource& source, std::size_t cap, bool lfStops) {
  FixedText<TextCapacity> text;
  cap = std::min(cap, TextCapacity);
  while (text.size() < cap) {
    const std::string_view window = source.Window();
    if (window.empty()) break;
    const std::size_t stop = lfStops ? source.LineStopInWindow() : source.StopInWindow();
    const std::size_t take = std::min(stop, cap - text.size());
    text.Append(window.substr(0, take));
    source.Consume(take);
    if (take < window.size()) break;
  }
  return text;
}

}  // namespace

FixedText<TextCapacity> ReadTextField(ByteSource& source, std::size_t cap) {
  return Collect(source, cap, false);
}

FixedText<TextCapacity> ReadFieldBeforeAnyLineEnd(ByteSource& source, std::size_t cap) {
  return Collect(source, cap, true);
}

unsigned char ReadRawByte(ByteSource& source) {
  const int byte = source.Peek();
  if (byte < 0) return CtrlZ;
  source.Skip();
  return static_cast<unsigned char>(byte);
}

FixedText<TextWidth> FitToWidth(std::string_view text) {
  FixedText<TextWidth> fitted(text);
  fitted.Resize(TextWidth, ' ');
  return fitted;
}

void WriteRecord(DestinationFile& destination, std::string_view text) {
  static constexpr char Attribute = static_cast<char>(AttributeByte);
  destination.Put(std::string_view(&Attribute, 1));
  destination.Put(FitToWidth(text));
}

void WriteListingLine(DestinationFile& destination, std::string_view text) {
  static constexpr char LineEnd[] = {static_cast<char>(CR), static_cast<char>(LF)};
  destination.Put(text);
  destination.Put(std::string_view(LineEnd, sizeof LineEnd));
}

}  // namespace rux
