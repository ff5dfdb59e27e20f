#include "common/line_rules.h"

#include "common/record_format.h"
#include "common/text_file.h"

namespace rux {

namespace {

bool EndsCollecting(int byte) { return byte < 0 || byte == CR || byte == CtrlZ; }

// Moves bytes into the result until CR, Ctrl-Z, the physical end or `cap`.
std::string Collect(ByteSource& source, std::size_t cap) {
  std::string text;
  text.reserve(cap);
  while (text.size() < cap) {
    int byte = source.Peek();
    if (EndsCollecting(byte)) break;
    text.push_back(static_cast<char>(byte));
    source.Skip();
  }
  return text;
}

// Consumes through the next CR and one LF right after it; a Ctrl-Z is the
// logical end of the text and is never consumed.
void SkipRestOfLine(ByteSource& source) {
  for (;;) {
    int byte = source.Peek();
    if (byte < 0 || byte == CtrlZ) return;
    source.Skip();
    if (byte == CR) {
      if (source.Peek() == LF) source.Skip();
      return;
    }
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
