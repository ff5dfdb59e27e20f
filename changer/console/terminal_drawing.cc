#include "changer/console/terminal_drawing.h"

#include <algorithm>
#include <array>

#include <curses.h>

#include "changer/console/screen_size.h"
#include "changer/console/terminal_modes.h"
#include "changer/console/terminal_output.h"
#include "common/cp437.h"
#include "common/utf8.h"
#include "platform/standard_streams.h"

// Last: its capability macros (columns, lines, ...) would clash with our
// names; the two that this file meets are undone.
#include <term.h>
#undef columns
#undef lines

namespace rux {

namespace {

// PC colour numbers 0-7 (black, blue, green, cyan, red, magenta, brown, grey)
// in curses' order.
constexpr std::array<int, 8> CursesColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
constexpr int BrightOffset = 8;
constexpr std::uint8_t BrightBit = 0x08;
constexpr std::uint8_t BlinkBit = 0x80;
constexpr int BackgroundShift = 4;
constexpr std::uint8_t ColourMask = 0x07;
constexpr std::uint8_t ForegroundMask = 0x0F;

constexpr std::uint8_t Blank = ' ';
constexpr std::uint8_t PaletteBlock = 254;
constexpr char HexDigits[] = "0123456789ABCDEF";
constexpr std::uint8_t FirstAscii = 32;
constexpr std::uint8_t LastAscii = 126;
constexpr int ShortGap = 3;  // a gap this short is cheaper rewritten than jumped

// DECSCUSR styles for the shapes the console sets.
constexpr int StartStyle = 0;
constexpr int BlockStyle = 2;
constexpr int UnderlineStyle = 4;
constexpr int BlockScanLines = 4;  // a shape this tall or taller reads as a block

int StyleOf(const ScreenGrid& grid) {
  if (!grid.cursorShapeSet) return StartStyle;
  return grid.cursorEnd - grid.cursorStart >= BlockScanLines ? BlockStyle : UnderlineStyle;
}

void Append(std::string& out, const char* capability) { AppendCapability(out, capability); }

}  // namespace

TerminalDrawing::TerminalDrawing(int descriptor, bool utf8, bool colours)
    : descriptor_(descriptor),
      utf8_(utf8),
      colours_(colours),
      eraseKeepsColour_(tigetflag("bce") > 0) {}

bool TerminalDrawing::Fits() const {
  return !haveGrid_ || TerminalHolds(ContentColumns, ContentRows);
}

void TerminalDrawing::Present(const ScreenGrid& grid) {
  if (&grid != &last_) last_ = grid;
  haveGrid_ = true;
  if (!Fits()) return;  // the notice stays until the window is large enough
  // A window smaller than the grid shows what it can hold; the cells beyond
  // its edges are never sent, where they would wrap or scroll.
  columns_ = std::min(grid.columns, COLS);
  rows_ = std::min(grid.rows, LINES);
  const bool visible = grid.CursorVisible();
  // Hidden before the drawing, shown after it: no cursor runs over the screen.
  if (!visible && cursorVisible_ != false) {
    Append(out_, UsableCapability(cursor_invisible));
    cursorVisible_ = false;
  }
  const Cell blank{Blank, grid.cells.back().attribute};
  const bool allBlank =
      std::all_of(grid.cells.begin(), grid.cells.end(), [&](const Cell& c) { return c == blank; });
  if (shown_.size() != grid.cells.size() ||
      (allBlank && !std::all_of(shown_.begin(), shown_.end(),
                                [&](const std::optional<Cell>& c) { return c == blank; }))) {
    // A fresh or cleared screen: one clear in the colour of the last cell.
    shown_.assign(grid.cells.size(), std::nullopt);
    if (Clear(blank.attribute)) std::fill(shown_.begin(), shown_.end(), blank);
  }
  const char* eraseToEnd = UsableCapability(clr_eol);
  for (int row = 1; row <= rows_; ++row) {
    const std::size_t rowStart = static_cast<std::size_t>(row - 1) * grid.columns;
    // From where on the row is blank in one colour: one erase there.
    int blankFrom = columns_ + 1;
    while (blankFrom > 1) {
      const Cell& cell = grid.cells[rowStart + blankFrom - 2];
      if (cell.glyph != Blank || cell.attribute != grid.cells[rowStart + columns_ - 1].attribute)
        break;
      --blankFrom;
    }
    for (int column = 1; column <= columns_; ++column) {
      const std::size_t index = rowStart + static_cast<std::size_t>(column - 1);
      const Cell& cell = grid.cells[index];
      if (shown_[index] == cell) continue;
      if (column >= blankFrom && eraseKeepsColour_ && eraseToEnd != nullptr &&
          columns_ - column >= ShortGap) {
        MoveTo(column, row);
        SetPen(cell.attribute, false);
        Append(out_, eraseToEnd);
        for (int rest = column; rest <= columns_; ++rest) shown_[rowStart + rest - 1] = cell;
        break;
      }
      // A short run of unchanged cells in the pen's colour is rewritten
      // rather than jumped over.
      if (atRow_ == row && column > atColumn_ && column - atColumn_ <= ShortGap && pen_) {
        bool rewrite = true;
        for (int between = atColumn_; between < column && rewrite; ++between) {
          const auto& known = shown_[rowStart + between - 1];
          rewrite = known && known->glyph >= FirstAscii && known->glyph <= LastAscii &&
                    known->attribute == pen_->attribute && !pen_->altCharset;
        }
        if (rewrite)
          for (int between = atColumn_; between < column; ++between)
            PutCell(between, row, *shown_[rowStart + between - 1]);
      }
      PutCell(column, row, cell);
      shown_[index] = cell;
    }
  }
  if (visible) MoveTo(std::min(grid.cursorColumn, columns_), std::min(grid.cursorRow, rows_));
  if (visible && cursorVisible_ != true) {
    Append(out_, UsableCapability(cursor_normal));
    cursorVisible_ = true;
  }
  Send();
  if (visible) SetCursorStyle(StyleOf(grid));
}

void TerminalDrawing::Repaint(const ScreenGrid& grid) {
  last_ = grid;
  haveGrid_ = true;
  Repaint();
}

void TerminalDrawing::Repaint() {
  shown_.clear();
  pen_.reset();
  cursorVisible_.reset();
  atColumn_ = atRow_ = 0;
  if (!Fits()) {
    ShowNotice();
    return;
  }
  if (haveGrid_) Present(last_);
}

void TerminalDrawing::ShowNotice() {
  Append(out_, UsableCapability(exit_attribute_mode));
  Append(out_, UsableCapability(clear_screen));
  out_ += SizeNotice(COLS, LINES);
  pen_.reset();
  atColumn_ = atRow_ = 0;
  Send();
}

// Clears the whole screen, in `attribute` where the terminal erases in the
// current colour; false when it erases in its default colour instead.
bool TerminalDrawing::Clear(std::uint8_t attribute) {
  if (eraseKeepsColour_) {
    SetPen(attribute, false);
  } else {
    Append(out_, UsableCapability(exit_attribute_mode));
    pen_.reset();
  }
  Append(out_, UsableCapability(clear_screen));
  atColumn_ = atRow_ = 1;
  return eraseKeepsColour_;
}

void TerminalDrawing::MoveTo(int column, int row) {
  if (column == atColumn_ && row == atRow_) return;
  const char* right = UsableCapability(parm_right_cursor);
  if (row == atRow_ && column > atColumn_ && atColumn_ != 0 && right != nullptr)
    Append(out_, tiparm(right, column - atColumn_));
  else
    Append(out_, tiparm(cursor_address, row - 1, column - 1));
  atColumn_ = column;
  atRow_ = row;
}

void TerminalDrawing::SetPen(std::uint8_t attribute, bool altCharset) {
  const Pen wanted{attribute, altCharset};
  if (pen_ == wanted) return;
  // What a colour cannot show is shown by bold (bright colours on 8-colour
  // terminals and without colours) and reverse (a background without colours).
  auto modesOf = [this](std::uint8_t a) {
    const bool bright = (a & BrightBit) != 0;
    const bool coloured = ((a >> BackgroundShift) & ColourMask) != 0;
    return std::array<bool, 3>{bright && (!colours_ || COLORS < 16), !colours_ && coloured,
                               (a & BlinkBit) != 0};
  };
  const std::array<const char*, 3> enter = {enter_bold_mode, enter_reverse_mode, enter_blink_mode};
  const std::array<bool, 3> want = modesOf(attribute);
  std::array<bool, 3> had = {};
  // Bold, reverse and blink can only be turned off all at once.
  bool reset = !pen_;
  if (pen_) {
    had = modesOf(pen_->attribute);
    for (std::size_t i = 0; i < want.size(); ++i) reset = reset || (had[i] && !want[i]);
  }
  if (reset) {
    Append(out_, UsableCapability(exit_attribute_mode));  // also leaves the alternate set
    had = {};
  }
  for (std::size_t i = 0; i < want.size(); ++i)
    if (want[i] && !had[i]) Append(out_, UsableCapability(enter[i]));
  const std::uint8_t foreground = attribute & ForegroundMask;
  const std::uint8_t background = (attribute >> BackgroundShift) & ColourMask;
  if (colours_) {
    if (reset || foreground != (pen_->attribute & ForegroundMask)) {
      int fg = CursesColour[foreground & ColourMask];
      if ((foreground & BrightBit) && COLORS >= 16) fg += BrightOffset;
      if (const char* set = UsableCapability(set_a_foreground)) Append(out_, tiparm(set, fg));
    }
    if (reset || background != ((pen_->attribute >> BackgroundShift) & ColourMask)) {
      if (const char* set = UsableCapability(set_a_background))
        Append(out_, tiparm(set, CursesColour[background]));
    }
  }
  const bool inAlt = !reset && pen_->altCharset;
  if (altCharset && !inAlt) Append(out_, UsableCapability(enter_alt_charset_mode));
  if (!altCharset && inAlt) Append(out_, UsableCapability(exit_alt_charset_mode));
  pen_ = wanted;
}

void TerminalDrawing::PutCell(int column, int row, const Cell& cell) {
  // Without a way to write the bottom-right cell without scrolling, it stays as it is.
  if (column == columns_ && row == rows_ && auto_right_margin && !eat_newline_glitch) return;
  std::uint8_t glyph = cell.glyph;
  // Without colours a palette block shows its colour's number.
  if (!colours_ && glyph == PaletteBlock)
    glyph = static_cast<std::uint8_t>(HexDigits[cell.attribute & ForegroundMask]);
  MoveTo(column, row);
  if (utf8_) {
    SetPen(cell.attribute, false);
    AppendUtf8(out_, Cp437ScreenGlyph(glyph));
  } else if (glyph >= FirstAscii && glyph <= LastAscii) {
    SetPen(cell.attribute, false);
    out_ += static_cast<char>(glyph);
  } else {
    // The alternate character set's form when the glyph has one (curses
    // knows whether the terminal has it, and its own ASCII when not), else
    // an ASCII look-alike.
    const GlyphStandIn standIn = Cp437StandIn(glyph);
    const chtype form = standIn.acs != 0 ? NCURSES_ACS(standIn.acs) : 0;
    if (form != 0 && (form & A_ALTCHARSET)) {
      SetPen(cell.attribute, true);
      out_ += static_cast<char>(form & A_CHARTEXT);
    } else {
      SetPen(cell.attribute, false);
      out_ += static_cast<char>(form != 0 ? (form & A_CHARTEXT) : standIn.ascii);
    }
  }
  // In the last column the cursor waits at the margin: where it is then
  // differs between terminals.
  if (column == columns_) {
    atColumn_ = atRow_ = 0;
  } else {
    ++atColumn_;
  }
}

void TerminalDrawing::Send() {
  WriteWhole(descriptor_, out_);  // a terminal gone: the next read ends the run
  out_.clear();
}

}  // namespace rux
