#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "viewer/row_writers.h"

namespace rux {

// A SAUCE 00 record: the 128-byte trailer that art viewers read at the end
// of an ANSI file for its title, date, width and font.
inline constexpr std::size_t SauceRecordSize = 128;
inline constexpr std::size_t SauceTitleSize = 35;
inline constexpr std::uint16_t SauceColumns = 80;
inline constexpr std::string_view SauceFont = "IBM VGA";  // code page 437, 9 by 16

struct SauceDate {
  int year;
  int month;  // 1 to 12
  int day;    // 1 to 31
};

// The local calendar date of `time`.
SauceDate LocalDate(std::time_t time);

struct SauceFields {
  std::string_view title;  // cut at SauceTitleSize; blanks where it ends
  SauceDate date;
  std::uint64_t fileSize;  // bytes before the end-of-file byte; 32 bits kept
  std::size_t lines;       // 16 bits kept
};

// The end-of-file byte (Ctrl-Z), which ends the text for the board and for
// `type`, then the record of an ANSi character file, SauceColumns wide, in
// the SauceFont, with no comment block and no flags (blink stays blink).
std::string SauceTrailer(const SauceFields& fields);

// The title of a file named `dosName`: its last component, printable ASCII
// kept and anything else as "?"; empty for standard input.
std::string SauceTitle(std::string_view dosName);

// An ANSI file ended by its SAUCE record: every row goes to `ans` and is
// counted, and End appends the trailer after what `ans` ends with.
class SauceEnding final : public RowWriter {
 public:
  SauceEnding(std::unique_ptr<RowWriter> ans, std::string title, SauceDate date)
      : ans_(std::move(ans)), title_(std::move(title)), date_(date) {}
  void Begin(std::string& out) override {
    Counted(out, [&] { ans_->Begin(out); });
  }
  void Row(std::string& out, std::size_t number, const ShownRow& row) override;
  void End(std::string& out) override;

 private:
  template <typename Write>
  void Counted(std::string& out, Write write) {
    const std::size_t before = out.size();
    write();
    bytes_ += out.size() - before;
  }

  std::unique_ptr<RowWriter> ans_;
  std::string title_;
  SauceDate date_;
  std::uint64_t bytes_ = 0;
  std::size_t lines_ = 0;
};

}  // namespace rux
