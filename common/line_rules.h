#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "common/byte_source.h"
#include "common/fixed_text.h"
#include "common/record_format.h"

namespace rux {

class DestinationFile;

// The next line into `line`, at most `cap` characters; the rest of the line
// is skipped through its line end (CR, or CR LF). CR and Ctrl-Z end the
// collecting and a Ctrl-Z is never consumed; at the physical end nothing is
// added.
// Inline: a line is read for every record, and the call would cost more
// than most of what it does.
[[gnu::always_inline]] inline void ReadLineCapped(ByteSource& source, TextSpan& line,
                                                  std::size_t cap) {
  // One scan serves both steps: what stands before the line's CR or Ctrl-Z
  // is collected up to the cap and skipped beyond it.
  cap = std::min(cap, line.capacity());
  std::size_t room = cap > line.size() ? cap - line.size() : 0;
  for (;;) {
    const std::string_view window = source.Window();
    if (window.empty()) return;
    const std::size_t stop = source.StopInWindow();
    const std::size_t take = std::min(stop, room);
    line.AppendFitting(window.data(), take);
    room -= take;
    if (stop == window.size()) {
      source.ConsumeWithin(stop);
      continue;
    }
    if (window[stop] != static_cast<char>(CR)) {
      source.ConsumeWithin(stop);  // a Ctrl-Z stays: the logical end of the text
      return;
    }
    if (stop + 1 < window.size()) {
      source.ConsumeWithin(stop + (window[stop + 1] == static_cast<char>(LF) ? 2 : 1));
      return;
    }
    source.ConsumeWithin(stop + 1);
    if (source.Peek() == LF) source.Skip();  // the LF may start the next load
    return;
  }
}

// The same as a text of its own (`cap` at most TextCapacity).
inline FixedText<TextCapacity> ReadLineCapped(ByteSource& source, std::size_t cap) {
  FixedText<TextCapacity> line;
  line.Refill([&](TextSpan& span) { ReadLineCapped(source, span, cap); });
  return line;
}

// Hands `sink` the bytes up to a CR or Ctrl-Z (which stays unread), the
// physical end or `cap` bytes, in runs as the source's windows show them;
// never consumes a line end. Returns how many bytes it handed over.
template <typename Sink>
std::size_t CopyTextField(ByteSource& source, std::size_t cap, Sink&& sink) {
  std::size_t taken = 0;
  while (taken < cap) {
    const std::string_view window = source.Window();
    if (window.empty()) break;
    // Only what fits is searched: a record's frame is read this way.
    const std::size_t take = source.StopInWindow(cap - taken);
    sink(window.substr(0, take));
    source.ConsumeWithin(take);
    taken += take;
    if (take < window.size()) break;
  }
  return taken;
}

// The same into a text of at most `cap` characters (at most Capacity). Made
// for the program's texts (TextCapacity) and for a record's (TextWidth).
template <std::size_t Capacity = TextCapacity>
FixedText<Capacity> ReadTextField(ByteSource& source, std::size_t cap) {
  FixedText<Capacity> text;
  CopyTextField(source, std::min(cap, Capacity),
                [&text](std::string_view run) { text.Append(run); });
  return text;
}

// The next byte, whatever it is; 26 (Ctrl-Z) at the physical end, where
// nothing is consumed.
unsigned char ReadRawByte(ByteSource& source);

// The text cut or padded with spaces to exactly TextWidth characters.
FixedText<TextWidth> FitToWidth(std::string_view text);

// Writes the attribute byte "0" and the text fitted to TextWidth.
void WriteRecord(DestinationFile& destination, std::string_view text);

// Writes the text and CR LF.
void WriteListingLine(DestinationFile& destination, std::string_view text);

// Writes CR LF.
void WriteLineEnd(DestinationFile& destination);

}  // namespace rux
