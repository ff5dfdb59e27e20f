#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "viewer/colour_codes.h"

namespace rux {

// Turns shown rows into the bytes of one kind of output. Begin comes first,
// then one Row per record in order, then End; each appends to `out`.
class RowWriter {
 public:
  virtual ~RowWriter() = default;
  virtual void Begin(std::string& out) { (void)out; }
  virtual void Row(std::string& out, std::size_t number, const ShownRow& row) = 0;
  virtual void End(std::string& out) { (void)out; }
};

// A classic ANSI file: code page 437 bytes, SGR codes, CR LF. Rows are cut
// at TextWidth cells so that each ends before the 80th column, where art
// viewers would wrap and the CR LF would leave an empty line.
class AnsWriter final : public RowWriter {
 public:
  void Row(std::string& out, std::size_t number, const ShownRow& row) override;
};

// One self-contained UTF-8 page; each record a row with the anchor "rN".
class HtmlWriter final : public RowWriter {
 public:
  explicit HtmlWriter(std::string_view title) : title_(title) {}
  void Begin(std::string& out) override;
  void Row(std::string& out, std::size_t number, const ShownRow& row) override;
  void End(std::string& out) override;

 private:
  std::string title_;
};

// The escape codes sent to the terminal at hand: plain SGR codes for the
// attributes, and its terminfo entry's alternate set for line drawing;
// empty strings where the output must stay plain text.
struct TerminalCodes {
  bool colours = false;  // attributes and the margin's dimming are sent
  std::string reset;     // every attribute off; the alternate set stays as it is
  std::string blink;
  std::string bold;  // bright foregrounds where only 8 colours exist
  std::string dim;
  std::array<std::string, 16> foreground;  // by PC colour number
  std::array<std::string, 8> background;
  bool brightByBold = true;  // foreground 8-15 as 0-7 and bold
  std::string enableAcs;     // sent once, before the alternate set is used
  std::string enterAcs;      // empty when the terminal has no alternate set
  std::string exitAcs;
  std::array<char, 128> acs = {};  // the terminal's character per VT100 letter, 0 if none
};

// A terminfo string without its delay specifications ("$<2>", "$<5*/>"):
// they are for tputs, which we do not use, and would show as text.
std::string WithoutPadding(std::string_view capability);

// The plain SGR codes, as `ls --color` writes them, which every ANSI
// terminal and `less -R` take: bright foregrounds as bold, or as SGR 90 to
// 97 for a terminal of `sixteenColours`. No alternate set.
TerminalCodes PlainSgrCodes(bool sixteenColours = false);

// How the text bytes become characters on a terminal.
enum class GlyphForm { Unicode, StandIn };

// Rows for a terminal. `width` cuts rows to the terminal's columns (0: no
// cut); `margin` puts the record number in front of each row, dimmed.
class TerminalWriter final : public RowWriter {
 public:
  TerminalWriter(TerminalCodes codes, GlyphForm form, std::size_t width, bool margin)
      : codes_(std::move(codes)), form_(form), width_(width), margin_(margin) {}
  void Begin(std::string& out) override;
  void Row(std::string& out, std::size_t number, const ShownRow& row) override;
  // What puts the terminal back in its own colours; empty for plain text.
  std::string ResetCode() const { return codes_.colours ? codes_.exitAcs + codes_.reset : ""; }

 private:
  void SetAttribute(std::string& out, TextAttribute attribute);
  void Glyph(std::string& out, std::uint8_t byte);
  void SetAcs(std::string& out, bool on);

  TerminalCodes codes_;
  GlyphForm form_;
  std::size_t width_;
  bool margin_;
  std::optional<TextAttribute> current_;  // nothing: the terminal's default
  bool inAcs_ = false;
};

// Columns of the record-number margin, and the terminal width it needs.
inline constexpr std::size_t MarginColumns = 4;
inline constexpr std::size_t MarginTerminalColumns = 80 + MarginColumns;

}  // namespace rux
