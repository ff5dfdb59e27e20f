#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/byte_source.h"
#include "common/fixed_text.h"
#include "common/line_rules.h"
#include "common/look_alikes.h"
#include "common/record_format.h"

namespace rux {

// How a listing's bytes are taken.
enum class ListingEncoding {
  Raw,   // code page 437 bytes as they stand
  Utf8,  // UTF-8, each character turned back into its code page 437 byte
};

// The first character of a line that could not be turned into code page
// 437 and became "?", how many more such there were in that line, and which
// characters became their look-alikes.
struct LineProblem {
  std::size_t line;         // listing line, from 1
  std::size_t column;       // character position in the line, from 1; 0: no "?"
  bool brokenByte;          // a byte that is not UTF-8 (else a character 437 lacks)
  char32_t value;           // that byte, or the character
  std::size_t more;         // further "?" in the same line
  LookAlikeSet lookAlikes;  // the look-alikes written in the line
};

// Reads a listing line by line, for every reader of listings. The encoding
// is chosen at the start: UTF-8 when the listing begins with the byte order
// mark (which is skipped) or when the caller forces it, raw otherwise.
//
// Line ends: a raw listing in which a CR comes before any LF is read by the
// reading rules as they have always been, byte for byte (ReadLineCapped).
// In a raw listing whose first line-end byte is an LF, and in every UTF-8
// listing, CR LF, LF and CR each end a line. In every mode a Ctrl-Z is the
// end of the text and is never consumed.
class ListingReader {
 public:
  ListingReader(ByteSource& source, bool forceUtf8);
  ListingReader(const ListingReader&) = delete;
  ListingReader& operator=(const ListingReader&) = delete;

  // The next line as code page 437 bytes, at most `cap` characters (at most
  // TextCapacity); the rest of the line is skipped through its line end. A
  // character code page 437 lacks comes out as its look-alike (cut at the
  // cap) or else as "?", and so does a byte that is not UTF-8. At the end of
  // the text (physical end or Ctrl-Z) the result is empty. The source stands
  // right after the line, for whoever reads on.
  FixedText<TextCapacity> ReadLine(std::size_t cap);

  // Whether no line is left: the physical end or a Ctrl-Z comes next.
  bool AtEnd();

  ListingEncoding Encoding() const { return encoding_; }
  // True once a raw listing's first line-end byte has turned out to be an LF.
  bool LfLineEnds() const { return lines_ == LineEnds::Any && encoding_ == ListingEncoding::Raw; }
  // What ReadLine passed over beyond its cap in the line it returned last.
  const LineCut& LastLineCut() const { return cut_; }
  // What went wrong in the line that ReadLine returned last, if anything.
  const std::optional<LineProblem>& LastLineProblem() const { return problem_; }
  // The first raw line that held well-formed multi-byte UTF-8 and no other
  // bytes above 127: a sign that the listing was saved as UTF-8.
  std::optional<std::size_t> FirstUtf8Line() const { return firstUtf8Line_; }

 private:
  enum class LineEnds {
    Undecided,  // raw, no line-end byte met yet
    CrRules,    // raw, a CR came first: the reading rules as they stand
    Any,        // CR LF, LF and CR
  };

  FixedText<TextCapacity> ReadRaw(std::size_t cap);
  FixedText<TextCapacity> ReadUtf8(std::size_t cap);
  // Consumes bytes up to a CR, LF or Ctrl-Z and reports which, or -1 at
  // the physical end; nothing of the stop byte is consumed. What it passes
  // over is noted in cut_, as characters of the listing's encoding.
  int SkipToStop();
  // Consumes the line end that SkipToStop stopped at: CR and one LF after
  // it, or an LF; nothing at a Ctrl-Z or the physical end.
  void ConsumeLineEnd(int stop);
  void NoteCut(std::string_view skipped);
  void NoteProblem(std::size_t column, bool brokenByte, char32_t value);
  void NoteLookAlike(std::size_t index);

  ByteSource& source_;
  ListingEncoding encoding_ = ListingEncoding::Raw;
  LineEnds lines_ = LineEnds::Undecided;
  std::size_t lineNumber_ = 0;
  std::optional<LineProblem> problem_;
  LineCut cut_;
  std::optional<std::size_t> firstUtf8Line_;
};

// The console line that reports a line's problem.
std::string LineProblemWarning(const LineProblem& problem);

// The line that tells of a raw listing whose line `line` reads as UTF-8
// (FirstUtf8Line): `file` names what was read ("listing"), `redo` how to
// read it again as UTF-8 ("compile it").
inline std::string Utf8HintLine(std::size_t line, std::string_view file, std::string_view redo) {
  return "Warning: line " + std::to_string(line) + " reads as UTF-8; if the " + std::string(file) +
         " was saved as UTF-8, " + std::string(redo) + " with --utf8";
}

}  // namespace rux
