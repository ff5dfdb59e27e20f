#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "common/listing_reader.h"
#include "common/record_format.h"
#include "common/text_file.h"

namespace rux {

// What the file holds; Guess lets its first bytes decide between a record
// file and a listing. A display file (a screen of the board, as its
// external files are) is never guessed.
enum class SourceKind { Guess, Records, Listing, Display };

// The file name that stands for standard input.
inline constexpr std::string_view StandardInputName = "-";

// The record texts of a record file or a listing, or the lines of a display
// file, one after the other, read through the file layer's one buffer:
// memory does not grow with the file.
class PromptTexts {
 public:
  // Opens the file a DOS name resolves to, or standard input for
  // StandardInputName. A missing file ends the program with a
  // standard-error line and ExitCode::NotFound; any other failure with the
  // run-time error report. `forceUtf8` reads a listing or a display file as
  // UTF-8 without its byte order mark.
  void Open(std::string_view dosName, SourceKind kind, bool forceUtf8);
  bool IsListing() const { return listing_.has_value(); }
  std::optional<std::time_t> ModificationTime() const { return file_.ModificationTime(); }
  // The text of the next record, starting at record 1: a record file's 79
  // text bytes after its attribute byte, or a listing's line after the
  // header cut at TextWidth as ruxc cuts it (UTF-8 after a byte order mark
  // and LF line ends read back to code page 437 bytes), or a display file's
  // line (at most TextCapacity bytes). Empty past the end.
  std::string Next();
  // Whether nothing is left to read: the physical end, or the Ctrl-Z that
  // ends a listing's or a display file's text.
  bool AtEnd() { return listing_ ? listing_->AtEnd() : file_.Window().empty(); }
  // The first line of a listing or display file read as code page 437 that
  // reads as UTF-8, among the lines read so far.
  std::optional<std::size_t> FirstUtf8Line() const {
    return listing_ ? listing_->FirstUtf8Line() : std::nullopt;
  }
  void Close() { file_.Close(); }

 private:
  void OpenFile(std::string_view dosName);
  std::string NextRecord();
  SourceFile file_;
  std::optional<ListingReader> listing_;  // reads file_ for a listing or a display file
  std::size_t lineCap_ = TextCapacity;
};

}  // namespace rux
