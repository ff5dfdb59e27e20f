#include "viewer/sauce_record.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

#include "common/record_format.h"
#include "viewer/prompt_texts.h"

namespace rux {

namespace {

constexpr std::string_view SauceId = "SAUCE00";
constexpr std::size_t AuthorSize = 20;
constexpr std::size_t GroupSize = 20;
constexpr std::size_t FontNameSize = 22;
constexpr std::uint8_t CharacterData = 1;
constexpr std::uint8_t AnsiFile = 1;

constexpr char FirstPrintable = 32;
constexpr char LastPrintable = 126;

// A text field, padded with blanks as SAUCE wants its character fields.
void PutText(std::string& out, std::string_view text, std::size_t size) {
  text = text.substr(0, size);
  out += text;
  out.append(size - text.size(), ' ');
}

// Little-endian, as the record's numbers are.
void PutNumber(std::string& out, std::uint64_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

// The viewer runs on one thread: localtime's shared result is safe here,
// and it is what every host has.
SauceDate LocalDate(std::time_t time) {
  const std::tm* local = std::localtime(&time);
  const std::tm parts = local != nullptr ? *local : std::tm{};
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

std::string SauceTrailer(const SauceFields& fields) {
  std::string out(1, static_cast<char>(CtrlZ));
  out += SauceId;
  PutText(out, fields.title, SauceTitleSize);
  PutText(out, "", AuthorSize);
  PutText(out, "", GroupSize);
  char date[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", std::clamp(fields.date.year, 0, 9999),
                std::clamp(fields.date.month, 1, 12), std::clamp(fields.date.day, 1, 31));
  out += date;
  PutNumber(out,
            std::min<std::uint64_t>(fields.fileSize, std::numeric_limits<std::uint32_t>::max()), 4);
  PutNumber(out, CharacterData, 1);
  PutNumber(out, AnsiFile, 1);
  PutNumber(out, SauceColumns, 2);
  PutNumber(out, std::min<std::size_t>(fields.lines, std::numeric_limits<std::uint16_t>::max()), 2);
  PutNumber(out, 0, 2);  // TInfo3
  PutNumber(out, 0, 2);  // TInfo4
  PutNumber(out, 0, 1);  // no comment lines
  PutNumber(out, 0, 1);  // flags: blink, no letter-spacing or aspect-ratio preference
  // The font name is a C string, padded with zero bytes.
  out += SauceFont;
  out.append(FontNameSize - SauceFont.size(), '\0');
  return out;
}

std::string SauceTitle(std::string_view dosName) {
  if (dosName == StandardInputName) return {};
  const std::size_t cut = dosName.find_last_of("\\/:");
  if (cut != std::string_view::npos) dosName.remove_prefix(cut + 1);
  std::string title;
  for (char c : dosName) title += c >= FirstPrintable && c <= LastPrintable ? c : '?';
  return title;
}

void SauceEnding::Row(std::string& out, std::size_t number, const ShownRow& row) {
  Counted(out, [&] { ans_->Row(out, number, row); });
  ++lines_;
}

void SauceEnding::End(std::string& out) {
  Counted(out, [&] { ans_->End(out); });
  out += SauceTrailer({title_, date_, bytes_, lines_});
}

}  // namespace rux
