#pragma once

#include <optional>
#include <string>
#include <vector>

#include "changer/console/screen_grid.h"

namespace rux {

// Draws the console's grid on the terminal: only the cells that changed,
// built into one buffer and sent with one write, with a colour change only
// where the colour changes and nothing to undo at the end of an update.
// The escape sequences come from the terminal's terminfo entry; each glyph
// takes the form the locale and the terminal can show.
class TerminalDrawing {
 public:
  // Needs curses started on `descriptor`. `utf8`: the locale can carry
  // Unicode; `colours`: the terminal has them.
  TerminalDrawing(int descriptor, bool utf8, bool colours);

  // Brings the terminal up to date with `grid`, as far as the window
  // reaches. While the window is smaller than the screen's content (80 by
  // 24) only the grid is kept, and a notice asks for a larger one.
  void Present(const ScreenGrid& grid);
  // Draws everything again from the last grid, or from `grid` (after a
  // resize, a stop or a child), or the notice while the window is too small.
  void Repaint();
  void Repaint(const ScreenGrid& grid);
  // False while the window cannot hold the screen's content.
  bool Fits() const;

 private:
  // The pen: what the terminal draws the next character with.
  struct Pen {
    std::uint8_t attribute = 0;
    bool altCharset = false;
    bool operator==(const Pen&) const = default;
  };

  bool Clear(std::uint8_t attribute);
  void MoveTo(int column, int row);
  void SetPen(std::uint8_t attribute, bool altCharset);
  void PutCell(int column, int row, const Cell& cell);
  void ShowNotice();
  void Send();

  int descriptor_;
  bool utf8_;
  bool colours_;
  bool eraseKeepsColour_;  // terminfo bce: an erase paints in the current background
  ScreenGrid last_;
  bool haveGrid_ = false;
  std::vector<std::optional<Cell>> shown_;  // what the terminal shows; unknown after a repaint
  std::optional<Pen> pen_;                  // unknown after a repaint
  int columns_ = 0;                         // the part of the grid that the window shows
  int rows_ = 0;
  int atColumn_ = 0;  // where the terminal's cursor is; 0 when unknown
  int atRow_ = 0;
  std::optional<bool> cursorVisible_;
  std::string out_;
};

}  // namespace rux
