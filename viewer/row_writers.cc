/*
 * Turns rows of attributed cells into bytes for an ANSI file, an HTML page or a terminal,
 * appending to a string the caller owns. The ANSI and HTML writers carry nothing from one row to
 * the next. The terminal writer remembers which attribute and character set it last switched to,
 * sends a code only on a change, and returns both to their defaults at the end of a row. Its codes
 * come from a TerminalCodes value, which PlainSgrCodes can fill.
 */
#include "viewer/row_writers.h"

#include <cstdio>

#include "common/cp437.h"
#include "common/record_format.h"
#include "common/utf8.h"

namespace rux {

namespace {

// PC colour numbers 0-7 (black, blue, green, cyan, red, magenta, brown,
// grey) in the ANSI order of SGR 30-37 and terminfo's setaf.
constexpr std::array<int, 8> AnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

// The bounds of printable ASCII, both included. Bytes outside them need a replacement where the
// output can't take them as they are.
constexpr std::uint8_t FirstAscii = 32;
constexpr std::uint8_t LastAscii = 126;

// The VGA palette, by PC colour number.
constexpr std::array<std::string_view, 16> VgaColour = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

// Bytes that a terminal or an art viewer acts on instead of showing: they
// would move the cursor, ring, switch the character set, cancel or start a
// sequence, or end the file. The other C0 bytes are glyphs of code page 437.
bool BreaksAnsFile(std::uint8_t byte) {
  switch (byte) {
    case 0:  // NUL
    case 5:  // ENQ
    case 7:  // BEL
    case 8:  // BS
    case 9:  // TAB
    case LF:
    case 11:  // VT
    case 12:  // FF
    case CR:
    case 14:  // SO
    case 15:  // SI
    case 24:  // CAN
    case CtrlZ:
    case 27:   // ESC
    case 127:  // DEL
      return true;
    default:
      return false;
  }
}

// The leading 0 clears bold and blink left by the code before, so the result doesn't depend on
// what was sent earlier. Attribute 0x1E gives "0;1;33;44": bright, foreground 14 & 7 = 6, which
// maps to 3, and background 1, which maps to 4.
std::string SgrFor(TextAttribute attribute) {
  std::string sgr = "\x1b[0;";
  if (attribute & BrightBit) sgr += "1;";
  if (Blinks(attribute)) sgr += "5;";
  sgr += '3';
  sgr += std::to_string(AnsiColour[Foreground(attribute) & 7]);
  sgr += ";4";
  sgr += std::to_string(AnsiColour[Background(attribute)]);
  sgr += 'm';
  return sgr;
}

constexpr std::string_view SgrReset = "\x1b[0m";

// Right-aligned in MarginColumns - 1 = 3 columns, so 7 becomes two blanks and "7"; the caller adds
// the blank that fills the margin. A number from 1000 on is wider and pushes its row to the right.
std::string RecordNumber(std::size_t number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%*zu", static_cast<int>(MarginColumns - 1), number);
  return digits;
}

void AppendEscapedHtml(std::string& out, char32_t ch) {
  switch (ch) {
    case U'&':
      out += "&amp;";
      break;
    case U'<':
      out += "&lt;";
      break;
    case U'>':
      out += "&gt;";
      break;
    default:
      AppendUtf8(out, ch);
  }
}

}  // namespace

void AnsWriter::Row(std::string& out, std::size_t, const ShownRow& row) {
  // Empty at the start of a row, so the first cell sends its attribute even if it equals the last
  // one of the row before. It stays empty for a row without cells, which then gets no reset
  // either.
  std::optional<TextAttribute> current;
  std::size_t cells = 0;
  for (const ShownCell& cell : row) {
    if (cells++ == TextWidth) break;
    if (current != cell.attribute) {
      out += SgrFor(cell.attribute);
      current = cell.attribute;
    }
    // One byte stands in for one byte, so the columns after it keep their places.
    out += BreaksAnsFile(cell.byte) ? '?' : static_cast<char>(cell.byte);
  }
  // Each row stands alone, so a viewer that starts anywhere shows it right.
  if (current) out += SgrReset;
  out += "\r\n";
}

void HtmlWriter::Begin(std::string& out) {
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>ruxview: ";
  // Works byte by byte: a character of several bytes turns into as many question marks, and the
  // page stays valid UTF-8 whatever the title holds.
  for (char c : title_) {
    const auto byte = static_cast<std::uint8_t>(c);
    AppendEscapedHtml(out, byte >= FirstAscii && byte <= LastAscii ? byte : U'?');
  }
  // Fixed sizes in px give every cell a known place on the page.
  out +=
      "</title>\n<style>\n"
      "body{margin:0;background:#000000}\n"
      "pre{margin:0;padding:8px;font:16px/19px \"DejaVu Sans Mono\",\"Liberation Mono\","
      "monospace;color:#AAAAAA;background:#000000}\n"
      ".n{color:#555555}\n"
      ".k{animation:k 1.07s step-end infinite}\n"
      "@keyframes k{50%{color:transparent}}\n"
      "@media (prefers-reduced-motion:reduce){.k{animation:none}}\n";
  // Row builds the class names from the same numbers: f0 to f15 for the foreground, b0 to b7 for
  // the background.
  for (int colour = 0; colour < 16; ++colour)
    out += ".f" + std::to_string(colour) + "{color:" + std::string(VgaColour[colour]) + "}\n";
  for (int colour = 0; colour < 8; ++colour)
    out += ".b" + std::to_string(colour) + "{background:" + std::string(VgaColour[colour]) + "}\n";
  out += "</style>\n</head>\n<body>\n<pre>";
}

void HtmlWriter::Row(std::string& out, std::size_t number, const ShownRow& row) {
  out += "<span id=\"r" + std::to_string(number) + "\"><span class=\"n\">" + RecordNumber(number) +
         " </span>";
  std::size_t i = 0;
  while (i < row.size) {
    const TextAttribute attribute = row.cells[i].attribute;
    // Such cells need no span because the colours of the pre rule, #AAAAAA on #000000, already are
    // those of attribute 0x07. The two have to change together.
    const bool plain = attribute == RecordStartAttribute;
    if (!plain) {
      out += "<span class=\"f" + std::to_string(Foreground(attribute)) + " b" +
             std::to_string(Background(attribute)) + (Blinks(attribute) ? " k" : "") + "\">";
    }
    // Takes the whole run of equal attributes into one span. The first test holds for the cell the
    // attribute came from, so i moves on and the outer loop ends.
    for (; i < row.size && row.cells[i].attribute == attribute; ++i)
      AppendEscapedHtml(out, Cp437ToUnicode(row.cells[i].byte));
    if (!plain) out += "</span>";
  }
  out += "</span>\n";
}

void HtmlWriter::End(std::string& out) { out += "</pre>\n</body>\n</html>\n"; }

std::string WithoutPadding(std::string_view capability) {
  std::string sent;
  std::size_t i = 0;
  while (i < capability.size()) {
    if (capability.substr(i, 2) == "$<") {
      // A delay is digits with at most one point, then '*' or '/' flags.
      std::size_t end = i + 2;
      std::size_t digits = 0;
      bool point = false;
      while (end < capability.size()) {
        const char c = capability[end];
        if (c >= '0' && c <= '9') {
          ++digits;
        } else if (c == '.' && !point) {
          point = true;
        } else {
          break;
        }
        ++end;
      }
      while (end < capability.size() && (capability[end] == '*' || capability[end] == '/')) ++end;
      if (digits > 0 && end < capability.size() && capability[end] == '>') {
        i = end + 1;
        continue;
      }
    }
    // Also reached when a delay turns out malformed: only its "$" is copied here, and the scan
    // goes on at the next character.
    sent += capability[i++];
  }
  return sent;
}

TerminalCodes PlainSgrCodes(bool sixteenColours) {
  TerminalCodes codes;
  codes.colours = true;
  codes.reset = SgrReset;
  codes.blink = "\x1b[5m";
  codes.bold = "\x1b[1m";
  codes.dim = "\x1b[2m";
  for (int colour = 0; colour < 16; ++colour) {
    // Colour 12 maps to ANSI 1: "\x1b[91m" with sixteen colours, otherwise "\x1b[31m", with
    // brightByBold telling the writer to add bold.
    const bool bright = sixteenColours && (colour & BrightBit) != 0;
    codes.foreground[colour] =
        (bright ? "\x1b[9" : "\x1b[3") + std::to_string(AnsiColour[colour & 7]) + "m";
  }
  for (int colour = 0; colour < 8; ++colour)
    codes.background[colour] = "\x1b[4" + std::to_string(AnsiColour[colour]) + "m";
  codes.brightByBold = !sixteenColours;
  return codes;
}

void TerminalWriter::Begin(std::string& out) {
  if (codes_.colours && form_ == GlyphForm::StandIn) out += codes_.enableAcs;
}

// The reset has to come first, since blink and bold would otherwise carry over from the attribute
// before. It leaves the alternate set alone, so inAcs_ stays true to the terminal.
void TerminalWriter::SetAttribute(std::string& out, TextAttribute attribute) {
  if (!codes_.colours || current_ == attribute) return;
  out += codes_.reset;
  if (Blinks(attribute)) out += codes_.blink;
  const int foreground = Foreground(attribute);
  if ((foreground & BrightBit) && codes_.brightByBold) out += codes_.bold;
  out += codes_.foreground[foreground];
  out += codes_.background[Background(attribute)];
  current_ = attribute;
}

void TerminalWriter::SetAcs(std::string& out, bool on) {
  if (inAcs_ == on) return;
  out += on ? codes_.enterAcs : codes_.exitAcs;
  inAcs_ = on;
}

void TerminalWriter::Glyph(std::string& out, std::uint8_t byte) {
  if (form_ == GlyphForm::Unicode) {
    AppendUtf8(out, Cp437ToUnicode(byte));
    return;
  }
  // ASCII must go out in the normal set; inside the alternate set some letters would appear as
  // line-drawing characters.
  if (byte >= FirstAscii && byte <= LastAscii) {
    SetAcs(out, false);
    out += static_cast<char>(byte);
    return;
  }
  const GlyphStandIn standIn = Cp437StandIn(byte);
  // Made unsigned before it serves as an index, so a negative char can't reach outside the table.
  // The checks below rule out 0, values from 128 on and letters the terminal has no character for.
  const auto letter = static_cast<unsigned char>(standIn.acs);
  const bool hasAcs = codes_.colours && !codes_.enterAcs.empty() && letter != 0 &&
                      letter < codes_.acs.size() && codes_.acs[letter] != 0;
  SetAcs(out, hasAcs);
  out += hasAcs ? codes_.acs[letter] : standIn.ascii;
}

void TerminalWriter::Row(std::string& out, std::size_t number, const ShownRow& row) {
  if (margin_) {
    if (codes_.colours) {
      out += codes_.reset + codes_.dim + RecordNumber(number) + codes_.reset + " ";
      // The reset after the number has put the terminal at its defaults, so the first cell must
      // send its attribute again.
      current_.reset();
    } else {
      out += RecordNumber(number) + " ";
    }
  }
  std::size_t cells = 0;
  for (const ShownCell& cell : row) {
    // A width of 0 skips the count and shows the whole row. The count covers text cells only, not
    // the margin.
    if (width_ != 0 && cells++ == width_) break;
    SetAttribute(out, cell.attribute);
    Glyph(out, cell.byte);
  }
  // Leaves the alternate set before the line end, so the next row's number is sent in the normal
  // set.
  SetAcs(out, false);
  // The line end in the terminal's default colours, so nothing spills over.
  if (current_) {
    out += codes_.reset;
    current_.reset();
  }
  out += "\n";
}

}  // namespace rux
