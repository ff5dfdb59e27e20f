#pragma once

#include <cstddef>
#include <string_view>

#include "common/byte_source.h"
#include "common/fixed_text.h"
#include "common/record_format.h"

namespace rux {

class DestinationFile;

// What a capped read passed over in its line: how many characters stood
// beyond the cap, and the first bytes of them, enough to tell a colour code
// cut in two.
struct LineCut {
  static constexpr std::size_t HeadSize = 3;
  std::size_t count = 0;
  FixedText<HeadSize> head;
  void Note(std::string_view skipped, std::size_t characters) {
    head.Append(skipped.substr(0, HeadSize - head.size()));
    count += characters;
  }
};

// The next line, at most `cap` characters (at most TextCapacity); the rest
// of the line is skipped through its line end (CR, or CR LF), and noted in
// `cut` when one is given. CR and Ctrl-Z end the collecting and a Ctrl-Z is
// never consumed; at the physical end the result is empty.
FixedText<TextCapacity> ReadLineCapped(ByteSource& source, std::size_t cap, LineCut* cut = nullptr);

// At most `cap` characters (at most TextCapacity), stopping before a CR or
// Ctrl-Z, which stays unread; never consumes a line end.
FixedText<TextCapacity> ReadTextField(ByteSource& source, std::size_t cap);

// The same with an LF a stop too, for listings whose lines may end in it.
FixedText<TextCapacity> ReadFieldBeforeAnyLineEnd(ByteSource& source, std::size_t cap);

// The next byte, whatever it is; 26 (Ctrl-Z) at the physical end, where
// nothing is consumed.
unsigned char ReadRawByte(ByteSource& source);

// The text cut or padded with spaces to exactly TextWidth characters.
FixedText<TextWidth> FitToWidth(std::string_view text);

// Writes the attribute byte "0" and the text fitted to TextWidth.
void WriteRecord(DestinationFile& destination, std::string_view text);

// Writes the text and CR LF.
void WriteListingLine(DestinationFile& destination, std::string_view text);

}  // namespace rux
