#include "common/line_rules.h"

#include "common/record_format.h"
#include "common/text_file.h"

namespace rux {

namespace {

// Where the first CR or Ctrl-Z stands in the window, or its size.
std::size_t FindStop(std::string_view window) {
  std::size_t at = 0;
  while (at < window.size() && window[at] != static_cast<char>(CR) &&
         window[at] != static_cast<char>(CtrlZ))
    ++at;
  return at;
}

// Moves bytes into the result until CR, Ctrl-Z, the physical end or `cap`.
std::string Collect(ByteSource& source, std::size_t cap) {
  std::string text;
  while (text.size() < cap) {
    std::string_view window = source.Window().substr(0, cap - text.size());
    if (window.empty()) break;
    const std::size_t run = FindStop(window);
    text.append(window.substr(0, run));
    source.Consume(run);
    if (run < window.size()) break;
  }
  return text;
}

// Consumes through the next CR and one LF right after it; a Ctrl-Z is the
// logical end of the text and is never consumed.
void SkipRestOfLine(ByteSource& source) {
  for (;;) {
    std::string_view window = source.Window();
    if (window.empty()) return;
    const std::size_t stop = FindStop(window);
    if (stop == window.size()) {
      source.Consume(window.size());
      continue;
    }
    const bool lineEnd = window[stop] == static_cast<char>(CR);
    source.Consume(stop + (lineEnd ? 1 : 0));
    if (lineEnd && source.Peek() == LF) source.Skip();
    return;
  }
}

}  // namespace

std::string ReadLineCapped(ByteSource& source, std::size_t cap) {
  std::string line = Collect(source, cap);
  SkipRestOfLine(source);
  return line;
}

std::string ReadTextField(ByteSource& source, std::size_t cap) { return Collect(source, cap); }

unsigned char ReadRawByte(ByteSource& source) {
  int byte = source.Peek();
  if (byte < 0) return CtrlZ;
  source.Skip();
  return static_cast<unsigned char>(byte);
}

std::string FitToWidth(std::string_view text) {
  std::string fitted(text.substr(0, TextWidth));
  fitted.resize(TextWidth, ' ');
  return fitted;
}

void WriteRecord(DestinationFile& destination, std::string_view text) {
  const char attribute = static_cast<char>(AttributeByte);
  destination.Put(std::string_view(&attribute, 1));
  destination.Put(FitToWidth(text));
}

void WriteListingLine(DestinationFile& destination, std::string_view text) {
  static constexpr char LineEnd[] = {static_cast<char>(CR), static_cast<char>(LF)};
  destination.Put(text);
  destination.Put(std::string_view(LineEnd, sizeof LineEnd));
}

}  // namespace rux
