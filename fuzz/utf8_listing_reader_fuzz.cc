// The listing reader over arbitrary bytes and caps, held against a plain
// model of its rules, index arithmetic over the whole text: the byte order
// mark or the forced mode, the choice of line ends at the first line-end
// byte, UTF-8 decoding with a "?" per broken byte and per character that
// code page 437 lacks and that has no look-alike, look-alikes fitted to the
// cap, the per-line report and the sign of UTF-8 in a raw listing. Windows of every size must not
// change any result, and after a reader that read a line the source stands where the model does.
//
// Input: a flags byte (bit 0 forces UTF-8; the rest sets the window size),
// a count k, then k caps, then the listing's bytes.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_source.h"
#include "common/cp437.h"
#include "common/listing_reader.h"
#include "common/look_alikes.h"
#include "common/record_format.h"
#include "common/string_source.h"

namespace {

constexpr unsigned char Cr = 13;
constexpr unsigned char Lf = 10;
constexpr unsigned char CtrlZ = 26;

void Check(bool holds) {
  if (!holds) abort();
}

// The byte of a character by a search of the whole table, apart from the
// reader's own lookup.
std::optional<unsigned char> ByteOf(char32_t ch) {
  if (ch < 0x80) return static_cast<unsigned char>(ch);
  for (int b = 0; b < 256; ++b) {
    if ((b < 32 || b >= 127) && rux::Cp437ToUnicode(static_cast<std::uint8_t>(b)) == ch)
      return static_cast<unsigned char>(b);
  }
  return std::nullopt;
}

// One step of decoding: a well-formed character and its length, or the
// number of bytes (lead and fitting continuations) that form a broken one.
struct Step {
  bool wellFormed;
  char32_t ch;
  std::size_t length;
  bool cutShort = false;  // a valid start that the bytes end in
};

// Well-formed sequences as the ranges of their bytes.
struct Form {
  unsigned char lead0, lead1;
  std::array<std::pair<unsigned char, unsigned char>, 3> next;
  std::size_t length;
};
constexpr Form Forms[] = {
    {0xC2, 0xDF, {{{0x80, 0xBF}}}, 2},
    {0xE0, 0xE0, {{{0xA0, 0xBF}, {0x80, 0xBF}}}, 3},
    {0xE1, 0xEC, {{{0x80, 0xBF}, {0x80, 0xBF}}}, 3},
    {0xED, 0xED, {{{0x80, 0x9F}, {0x80, 0xBF}}}, 3},
    {0xEE, 0xEF, {{{0x80, 0xBF}, {0x80, 0xBF}}}, 3},
    {0xF0, 0xF0, {{{0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}}, 4},
    {0xF1, 0xF3, {{{0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}}, 4},
    {0xF4, 0xF4, {{{0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}}}, 4},
};

Step DecodeAt(const std::vector<unsigned char>& bytes, std::size_t at) {
  const unsigned char lead = bytes[at];
  if (lead < 0x80) return {true, lead, 1};
  for (const Form& form : Forms) {
    if (lead < form.lead0 || lead > form.lead1) continue;
    static constexpr unsigned char LeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t ch = lead & LeadMask[form.length];
    std::size_t taken = 1;
    while (taken < form.length && at + taken < bytes.size() &&
           bytes[at + taken] >= form.next[taken - 1].first &&
           bytes[at + taken] <= form.next[taken - 1].second) {
      ch = (ch << 6) | (bytes[at + taken] & 0x3F);
      ++taken;
    }
    if (taken == form.length) return {true, ch, taken};
    return {false, lead, taken, at + taken == bytes.size()};
  }
  return {false, lead, 1};
}

bool LineReadsAsUtf8(const std::string& line, bool filledCap) {
  const std::vector<unsigned char> bytes(line.begin(), line.end());
  bool multiByte = false;
  for (std::size_t at = 0; at < bytes.size();) {
    const Step step = DecodeAt(bytes, at);
    if (!step.wellFormed) {
      // A character cut by the cap at the very end is no counter-sign.
      return filledCap && step.cutShort && multiByte;
    }
    multiByte |= step.length > 1;
    at += step.length;
  }
  return multiByte;
}

struct Problem {
  std::size_t column;  // of the first "?", 0 when there is none
  bool broken;
  char32_t value;
  std::size_t more;
  rux::LookAlikeSet lookAlikes;
};

class Model {
 public:
  Model(const std::vector<unsigned char>& bytes, bool forceUtf8) : bytes_(bytes) {
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
      utf8_ = true;
      at_ = 3;
    } else {
      utf8_ = forceUtf8;
    }
    // The first line-end byte met decides; bytes after a Ctrl-Z are never met.
    for (std::size_t i = at_; i < bytes.size() && bytes[i] != CtrlZ; ++i) {
      if (bytes[i] == Cr || bytes[i] == Lf) {
        anyEnds_ = bytes[i] == Lf;
        firstEnd_ = i;
        break;
      }
    }
    if (utf8_) anyEnds_ = true;
  }

  std::string Line(std::size_t cap) {
    ++line_;
    problem_.reset();
    std::string text;
    while (text.size() < cap && at_ < bytes_.size() && !Stops(bytes_[at_])) {
      if (!utf8_) {
        text.push_back(static_cast<char>(bytes_[at_++]));
        continue;
      }
      const Step step = DecodeAt(bytes_, at_);
      at_ += step.length;
      if (!step.wellFormed) {
        for (std::size_t k = 0; k < step.length && text.size() < cap; ++k)
          Note(text, true, step.ch);
        continue;
      }
      if (std::optional<unsigned char> b = ByteOf(step.ch)) {
        text.push_back(static_cast<char>(*b));
      } else if (std::optional<std::size_t> index = rux::FindLookAlike(step.ch)) {
        Found().lookAlikes.set(*index);
        const std::string_view ascii = rux::LookAlikes[*index].ascii;
        text.append(ascii.substr(0, std::min(ascii.size(), cap - text.size())));
      } else {
        Note(text, false, step.ch);
      }
    }
    // The rest of the line, then its end.
    while (at_ < bytes_.size() && !Stops(bytes_[at_])) ++at_;
    if (at_ < bytes_.size() && bytes_[at_] != CtrlZ) {
      const bool cr = bytes_[at_] == Cr;
      ++at_;
      if (cr && at_ < bytes_.size() && bytes_[at_] == Lf) ++at_;
    }
    if (!utf8_ && !firstUtf8_ && LineReadsAsUtf8(text, text.size() == cap)) firstUtf8_ = line_;
    return text;
  }

  bool utf8() const { return utf8_; }
  // The reader knows once it has consumed the first line-end byte.
  bool lfLineEnds() const { return !utf8_ && anyEnds_ && firstEnd_ && at_ > *firstEnd_; }
  std::size_t at() const { return at_; }
  const std::optional<Problem>& problem() const { return problem_; }
  std::optional<std::size_t> firstUtf8() const { return firstUtf8_; }

 private:
  // LF ends a line only where CR LF, LF and CR all do.
  bool Stops(unsigned char b) const { return b == Cr || b == CtrlZ || (anyEnds_ && b == Lf); }

  Problem& Found() {
    if (!problem_) problem_ = Problem{0, false, 0, 0, {}};
    return *problem_;
  }

  void Note(std::string& text, bool broken, char32_t value) {
    Problem& problem = Found();
    if (problem.column != 0) {
      ++problem.more;
    } else {
      problem = Problem{text.size() + 1, broken, value, 0, problem.lookAlikes};
    }
    text.push_back('?');
  }

  const std::vector<unsigned char>& bytes_;
  std::size_t at_ = 0;
  bool utf8_ = false;
  bool anyEnds_ = false;
  std::optional<std::size_t> firstEnd_;
  std::size_t line_ = 0;
  std::optional<Problem> problem_;
  std::optional<std::size_t> firstUtf8_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool forceUtf8 = data[0] & 1;
  const std::size_t window = 1 + (data[0] >> 1) % 130;
  const std::size_t count = std::min<std::size_t>(data[1], size - 2);
  std::vector<std::size_t> caps;
  for (std::size_t i = 0; i < count; ++i) caps.push_back(1 + data[2 + i] % rux::TextCapacity);
  const std::vector<unsigned char> bytes(data + 2 + count, data + size);

  Model model(bytes, forceUtf8);
  // The bytes through windows of `window` bytes at most, so that the rules
  // meet load boundaries at every place a fuzzed size puts them.
  rux::StringSource memory(std::string(bytes.begin(), bytes.end()), window);
  {
    rux::ListingReader reader(memory, forceUtf8);
    Check((reader.Encoding() == rux::ListingEncoding::Utf8) == model.utf8());
    for (std::size_t cap : caps) {
      const std::string expected = model.Line(cap);
      Check(expected.size() <= cap);
      Check(reader.ReadLine(cap).view() == expected);
      const auto& got = reader.LastLineProblem();
      const auto& want = model.problem();
      Check(got.has_value() == want.has_value());
      if (got) {
        Check(got->column == want->column && got->brokenByte == want->broken &&
              got->value == want->value && got->more == want->more &&
              got->lookAlikes == want->lookAlikes);
      }
      Check(reader.FirstUtf8Line() == model.firstUtf8());
      Check(reader.LfLineEnds() == model.lfLineEnds());
    }
  }
  // The first line takes any bytes held while looking for the mark.
  if (!caps.empty()) Check(memory.Position() == model.at());
  return 0;
}
