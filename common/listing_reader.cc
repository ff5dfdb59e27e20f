#include "common/listing_reader.h"

#include <cstdint>
#include <cstdio>

#include "common/cp437.h"
#include "common/line_rules.h"
#include "common/record_format.h"
#include "common/utf8.h"

namespace rux {

namespace {

constexpr char Unmapped = '?';

bool IsStop(char byte) {
  return byte == static_cast<char>(CR) || byte == static_cast<char>(LF) ||
         byte == static_cast<char>(CtrlZ);
}

// Where the next byte above 127 stands at or after `at`, or the size.
std::size_t NextHighByte(std::string_view text, std::size_t at) {
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  return at;
}

// Whether a byte above 127 stands anywhere in the text: one pass without
// branches over the line, as most lines are plain ASCII.
bool HasHighByte(std::string_view text) {
  unsigned char any = 0;
  for (char c : text) any |= static_cast<unsigned char>(c);
  return any >= 0x80;
}

// Whether a whole line reads as UTF-8 with at least one multi-byte
// character. A character cut off by the cap at the very end still counts.
bool HoldsUtf8(std::string_view line, bool filledCap) {
  if (!HasHighByte(line)) return false;
  bool multiByte = false;
  for (std::size_t at = NextHighByte(line, 0); at < line.size(); at = NextHighByte(line, at)) {
    const auto lead = static_cast<unsigned char>(line[at]);
    const Utf8Character decoded = DecodeUtf8(line.substr(at));
    if (!decoded.wellFormed) {
      const std::size_t length = Utf8SequenceLength(lead);
      if (!filledCap || length == 0 || at + length <= line.size()) return false;
      for (std::size_t index = 1; at + index < line.size(); ++index) {
        if (!Utf8ContinuationFits(lead, index, static_cast<unsigned char>(line[at + index])))
          return false;
      }
      return multiByte;
    }
    multiByte = true;
    at += decoded.length;
  }
  return multiByte;
}

}  // namespace

ListingReader::ListingReader(ByteSource& source, bool forceUtf8) : source_(source) {
  if (source.Lookahead(Utf8ByteOrderMark.size()) == Utf8ByteOrderMark) {
    source.Consume(Utf8ByteOrderMark.size());
    encoding_ = ListingEncoding::Utf8;
  } else if (forceUtf8) {
    encoding_ = ListingEncoding::Utf8;
  }
  if (encoding_ == ListingEncoding::Utf8) lines_ = LineEnds::Any;
}

FixedText<TextCapacity> ListingReader::ReadLine(std::size_t cap) {
  cap = std::min(cap, TextCapacity);
  problem_.reset();
  cut_ = {};
  ++lineNumber_;
  // One text, returned in place: a line is read every time a record is.
  FixedText<TextCapacity> line = encoding_ == ListingEncoding::Utf8 ? ReadUtf8(cap)
                                 : lines_ == LineEnds::CrRules ? ReadLineCapped(source_, cap, &cut_)
                                                               : ReadRaw(cap);
  if (encoding_ == ListingEncoding::Raw && !firstUtf8Line_ && HoldsUtf8(line, line.size() == cap))
    firstUtf8Line_ = lineNumber_;
  return line;
}

bool ListingReader::AtEnd() {
  const int next = source_.Peek();
  return next < 0 || next == CtrlZ;
}

FixedText<TextCapacity> ListingReader::ReadRaw(std::size_t cap) {
  FixedText<TextCapacity> text = ReadFieldBeforeAnyLineEnd(source_, cap);
  const int stop = SkipToStop();
  // Until the first line-end byte, a CR, read by the old rules, does what
  // they do: it ends the line with one LF after it.
  if (lines_ == LineEnds::Undecided && (stop == CR || stop == LF))
    lines_ = stop == CR ? LineEnds::CrRules : LineEnds::Any;
  ConsumeLineEnd(stop);
  return text;
}

FixedText<TextCapacity> ListingReader::ReadUtf8(std::size_t cap) {
  FixedText<TextCapacity> text;
  while (text.size() < cap) {
    // ASCII goes across in runs, controls such as TAB too.
    const std::string_view window = source_.Window().substr(0, cap - text.size());
    std::size_t run = 0;
    while (run < window.size() && static_cast<unsigned char>(window[run]) < 0x80 &&
           !IsStop(window[run]))
      ++run;
    if (run > 0) {
      text.Append(window.substr(0, run));
      source_.Consume(run);
      continue;
    }
    if (window.empty() || IsStop(window.front())) break;
    const int lead = static_cast<unsigned char>(window.front());
    source_.Skip();
    const auto leadByte = static_cast<unsigned char>(lead);
    const std::size_t length = Utf8SequenceLength(leadByte);
    static constexpr unsigned char LeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t ch = leadByte & LeadBits[length];
    std::size_t taken = 1;
    // A byte that does not fit stays unread: it may begin the next character
    // or be the line end.
    while (taken < length) {
      const int next = source_.Peek();
      if (next < 0 || !Utf8ContinuationFits(leadByte, taken, static_cast<unsigned char>(next)))
        break;
      ch = (ch << 6) | (static_cast<unsigned char>(next) & 0x3F);
      source_.Skip();
      ++taken;
    }
    if (length == 0 || taken < length) {
      // Every byte of a broken sequence is a "?" of its own.
      for (std::size_t k = 0; k < taken && text.size() < cap; ++k) {
        NoteProblem(text.size() + 1, true, leadByte);
        text.Append(Unmapped);
      }
      continue;
    }
    if (std::optional<std::uint8_t> byte = UnicodeToCp437(ch)) {
      text.Append(static_cast<char>(*byte));
    } else if (std::optional<std::size_t> index = FindLookAlike(ch)) {
      // The line is fitted after the change: "..." may not fit whole.
      NoteLookAlike(*index);
      const std::string_view ascii = LookAlikes[*index].ascii;
      const std::size_t fits = std::min(ascii.size(), cap - text.size());
      text.Append(ascii.substr(0, fits));
      if (fits < ascii.size()) cut_.Note(ascii.substr(fits), ascii.size() - fits);
    } else {
      NoteProblem(text.size() + 1, false, ch);
      text.Append(Unmapped);
    }
  }
  ConsumeLineEnd(SkipToStop());
  return text;
}

int ListingReader::SkipToStop() {
  for (;;) {
    const std::string_view window = source_.Window();
    if (window.empty()) return -1;
    const std::size_t stop = source_.LineStopInWindow();
    NoteCut(window.substr(0, stop));
    if (stop < window.size()) {
      const auto byte = static_cast<unsigned char>(window[stop]);
      source_.Consume(stop);
      return byte;
    }
    source_.Consume(window.size());
  }
}

void ListingReader::NoteCut(std::string_view skipped) {
  if (skipped.empty()) return;
  std::size_t characters = skipped.size();
  // A UTF-8 character is its lead byte and its continuation bytes.
  if (encoding_ == ListingEncoding::Utf8) {
    for (char c : skipped) characters -= (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 1 : 0;
  }
  cut_.Note(skipped, characters);
}

void ListingReader::ConsumeLineEnd(int stop) {
  if (stop == CR) {
    source_.Skip();
    if (source_.Peek() == LF) source_.Skip();
  } else if (stop == LF) {
    source_.Skip();
  }
}

void ListingReader::NoteProblem(std::size_t column, bool brokenByte, char32_t value) {
  if (!problem_) problem_ = LineProblem{lineNumber_, 0, false, 0, 0, {}};
  if (problem_->column != 0) {
    ++problem_->more;
    return;
  }
  problem_->column = column;
  problem_->brokenByte = brokenByte;
  problem_->value = value;
}

void ListingReader::NoteLookAlike(std::size_t index) {
  if (!problem_) problem_ = LineProblem{lineNumber_, 0, false, 0, 0, {}};
  problem_->lookAlikes.set(index);
}

namespace {

std::string CodePoint(char32_t ch) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
  return text;
}

// "U+2019", "U+2019 and U+2026", "U+2013, U+2019 and U+2026".
std::string LookAlikeList(const LookAlikeSet& set) {
  std::string list;
  std::size_t left = set.count();
  for (std::size_t index = 0; index < LookAlikeCount; ++index) {
    if (!set.test(index)) continue;
    list += CodePoint(LookAlikes[index].ch);
    --left;
    if (left > 1) list += ", ";
    if (left == 1) list += " and ";
  }
  return list;
}

}  // namespace

std::string LineProblemWarning(const LineProblem& problem) {
  std::string line = "Warning: line " + std::to_string(problem.line);
  if (problem.column != 0) {
    char byte[16];
    std::snprintf(byte, sizeof byte, "byte 0x%02X", static_cast<unsigned>(problem.value));
    line += ", column " + std::to_string(problem.column) + ": " +
            (problem.brokenByte ? std::string(byte) + " is not UTF-8"
                                : CodePoint(problem.value) + " is not in code page 437") +
            ", written as \"?\"";
    if (problem.more > 0) line += " (" + std::to_string(problem.more) + " more in this line)";
  }
  if (problem.lookAlikes.any()) {
    const bool one = problem.lookAlikes.count() == 1;
    line += problem.column != 0 ? "; " : ": ";
    line += LookAlikeList(problem.lookAlikes);
    if (problem.column == 0)
      line += one ? " is not in code page 437," : " are not in code page 437,";
    line += one ? " written as its look-alike" : " written as their look-alikes";
  }
  return line;
}

}  // namespace rux
