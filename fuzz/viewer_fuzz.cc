// The colour codes and the three outputs of ruxview on arbitrary record
// texts: the codes against a model written with a regular expression, and
// each output against what its readers must be able to rely on.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include "viewer/colour_codes.h"
#include "viewer/row_writers.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The cells as the model sees them: every leftmost "@X" and two hex digits
// is a code, whatever stands between the codes is text.
void CheckAgainstModel(std::string_view text, const rux::ShownRow& row) {
  static const std::regex code("@X[0-9A-Fa-f]{2}");
  const std::string whole(text.substr(0, rux::TextCapacity));
  std::string bytes;
  std::string attributes;
  unsigned attribute = rux::RecordStartAttribute;
  std::size_t at = 0;
  for (auto it = std::sregex_iterator(whole.begin(), whole.end(), code);
       it != std::sregex_iterator(); ++it) {
    const std::size_t start = static_cast<std::size_t>(it->position());
    bytes += whole.substr(at, start - at);
    attributes.append(start - at, static_cast<char>(attribute));
    attribute = static_cast<unsigned>(std::stoul(it->str().substr(2), nullptr, 16));
    at = start + it->length();
  }
  bytes += whole.substr(at);
  attributes.append(whole.size() - at, static_cast<char>(attribute));
  Check(row.size == bytes.size());
  for (std::size_t i = 0; i < row.size; ++i) {
    Check(row.cells[i].byte == static_cast<std::uint8_t>(bytes[i]));
    Check(row.cells[i].attribute == static_cast<std::uint8_t>(attributes[i]));
  }
}

// Only SGR sequences, code page 437 text without the bytes that would move
// an art viewer's cursor, and CR LF at the end.
void CheckAns(const std::string& out, const rux::ShownRow& row) {
  Check(out.ends_with("\r\n"));
  std::size_t cells = 0;
  for (std::size_t i = 0; i + 2 < out.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(out[i]);
    if (byte == 27) {
      Check(out.compare(i, 3, "\x1b[0") == 0);
      i += 3;
      while (out[i] == ';' || (out[i] >= '0' && out[i] <= '9')) ++i;
      Check(out[i] == 'm');
      continue;
    }
    Check(byte != 7 && byte != 8 && byte != 9 && byte != 10 && byte != 13 && byte != 26);
    ++cells;
  }
  Check(cells == std::min(row.size, rux::TextWidth));
}

// Tags open and close in pairs, and no text byte makes markup.
void CheckHtml(const std::string& out) {
  std::size_t open = 0;
  std::size_t close = 0;
  std::size_t tagEnds = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '>') ++tagEnds;
    if (out[i] != '<') continue;
    if (out.compare(i, 6, "<span ") == 0) {
      ++open;
    } else {
      Check(out.compare(i, 7, "</span>") == 0);
      ++close;
    }
  }
  Check(open == close);
  Check(tagEnds == open + close);
  Check(out.find('\0') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const rux::ShownRow row = rux::ApplyColourCodes(text);
  CheckAgainstModel(text, row);

  std::string ans;
  rux::AnsWriter().Row(ans, 1, row);
  CheckAns(ans, row);

  std::string html;
  rux::HtmlWriter("fuzz").Row(html, 748, row);
  CheckHtml(html);

  // Plain text carries no escape code in any glyph form.
  for (const rux::GlyphForm form : {rux::GlyphForm::Unicode, rux::GlyphForm::StandIn}) {
    std::string plain;
    rux::TerminalWriter(rux::TerminalCodes{}, form, 80, true).Row(plain, 7, row);
    Check(plain.find('\x1b') == std::string::npos);
    Check(plain.ends_with("\n"));
  }
  // Coloured rows for a pipe hold no control byte but ESC and the line end,
  // whatever the text's bytes.
  for (const bool sixteen : {false, true}) {
    for (const rux::GlyphForm form : {rux::GlyphForm::Unicode, rux::GlyphForm::StandIn}) {
      std::string coloured;
      rux::TerminalWriter(rux::PlainSgrCodes(sixteen), form, 0, false).Row(coloured, 7, row);
      Check(coloured.ends_with("\n"));
      for (std::size_t i = 0; i + 1 < coloured.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(coloured[i]);
        Check(byte >= 32 || byte == 27);
      }
    }
  }
  return 0;
}
