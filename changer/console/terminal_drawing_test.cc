/*
 * Runs TerminalDrawing against a real terminal emulator and compares the outcome with the grid
 * cell by cell. Bytes go from the drawing into the slave end of a pseudo-terminal, are read back
 * from the master end and fed to libvterm. Each test edits grid_, calls Present to draw and pump
 * the bytes, then may call ExpectScreenIsGrid. SetUp has to start curses before it builds the
 * drawing, which reads terminfo in its constructor and sizes itself by curses' COLS and LINES.
 */
#include "changer/console/terminal_drawing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>
#include <vterm.h>

#include "common/cp437.h"

#include <term.h>
#undef columns
#undef lines

namespace rux {
namespace {

constexpr int Columns = 80;
constexpr int Rows = 25;
constexpr std::uint8_t BrightBit = 0x08;
// How an xterm-like terminal numbers the PC colours 0-7.
constexpr int Xterm[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// One terminal to imitate: term picks the terminfo entry, while utf8 and colours go straight to
// the drawing and also choose which checks apply.
struct TerminalCase {
  const char* name;
  const char* term;
  bool utf8;
  bool colours;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// bytes.
void PrintTo(const TerminalCase& c, std::ostream* out) { *out << c.name; }

// The drawing on one end of a pseudo-terminal, libvterm on the other, and
// curses started for `term` as the program starts it.
class DrawingTest : public ::testing::TestWithParam<TerminalCase> {
 protected:
  void SetUp() override {
    winsize size = {};
    size.ws_col = Columns;
    size.ws_row = Rows;
    // The size is set at opening because curses asks the terminal for it; below 80 by 24 the
    // drawing would show its notice instead of the grid.
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    // Without O_NONBLOCK the read loop in Present would hang once the sent bytes are used up.
    fcntl(master_, F_SETFL, O_NONBLOCK);
    // The stream gets its own duplicate, so that fclose leaves slave_ open for the drawing and for
    // the close in TearDown.
    tty_ = fdopen(dup(slave_), "r+");
    ASSERT_NE(tty_, nullptr);
    screen_ = newterm(GetParam().term, tty_, tty_);
    ASSERT_NE(screen_, nullptr) << GetParam().term;
    set_term(screen_);
    if (has_colors()) start_color();  // as the program starts it: COLORS is known from here
    vterm_ = vterm_new(Rows, Columns);
    vterm_set_utf8(vterm_, 1);
    vscreen_ = vterm_obtain_screen(vterm_);
    vterm_screen_reset(vscreen_, 1);
    drawing_ = std::make_unique<TerminalDrawing>(slave_, GetParam().utf8, GetParam().colours);
    grid_.cells.assign(static_cast<std::size_t>(Columns) * Rows, Cell{' ', 0x07});
  }
  void TearDown() override {
    // Curses may still write to tty_ in endwin, so the stream is closed only after the screen is
    // ended and freed.
    drawing_.reset();
    if (screen_ != nullptr) {
      endwin();
      delscreen(screen_);
    }
    if (tty_ != nullptr) std::fclose(tty_);
    if (vterm_ != nullptr) vterm_free(vterm_);
    close(slave_);
    close(master_);
  }

  // Presents the grid and feeds what was sent into the emulator; returns
  // how many bytes that was.
  std::size_t Present() {
    drawing_->Present(grid_);
    std::size_t total = 0;
    char buffer[4096];
    for (;;) {
      const ssize_t got = read(master_, buffer, sizeof buffer);
      // An empty pseudo-terminal gives -1 here, which marks the end of this update.
      if (got <= 0) break;
      vterm_input_write(vterm_, buffer, static_cast<std::size_t>(got));
      total += static_cast<std::size_t>(got);
      // Outside UTF-8 only ASCII goes out (the line-drawing set included).
      if (!GetParam().utf8) {
        for (ssize_t i = 0; i < got; ++i) EXPECT_EQ(buffer[i] & 0x80, 0) << "byte " << i;
      }
    }
    return total;
  }

  // Every cell of the emulator against the grid: glyph, colours, modes.
  void ExpectScreenIsGrid(const std::string& step) {
    const TerminalCase& c = GetParam();
    // Mirrors the rule in PutCell: a terminal that wraps at the margin without the newline glitch
    // never gets its bottom-right cell written, so that cell is not compared.
    const bool noLastCell = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    for (int row = 1; row <= Rows; ++row) {
      for (int column = 1; column <= Columns; ++column) {
        if (noLastCell && row == Rows && column == Columns) continue;
        VTermScreenCell cell = {};
        vterm_screen_get_cell(vscreen_, VTermPos{row - 1, column - 1}, &cell);
        const Cell& want = grid_.At(column, row);
        // libvterm reports a cell that was erased and not written since as 0, which looks the same
        // as a space.
        const char32_t shown = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
        const std::string where = step + " at " + std::to_string(column) + "," +
                                  std::to_string(row) + " glyph " + std::to_string(want.glyph);
        std::uint8_t glyph = want.glyph;
        // Without colours a palette block turns into its colour's hex digit: attribute 0x0A is
        // expected as "A".
        if (!c.colours && glyph == 254)
          glyph = static_cast<std::uint8_t>("0123456789ABCDEF"[want.attribute & 15]);
        // These glyphs show no ink, so their foreground and bold cannot be seen and are left
        // unchecked below; background and blink still count.
        const bool blank = glyph == 0 || glyph == ' ' || glyph == 255;
        if (c.utf8) {
          ASSERT_EQ(shown, Cp437ScreenGlyph(glyph)) << where;
        } else if (glyph > ' ' && glyph < 127) {
          ASSERT_EQ(shown, static_cast<char32_t>(glyph)) << where;
        } else if (blank) {
          ASSERT_TRUE(shown == U' ' || shown == U'\u00A0') << where;
        } else {
          ASSERT_NE(shown, U' ') << where;  // a stand-in, never a blank
        }
        const int fg = want.attribute & 15;
        const int bg = (want.attribute >> 4) & 7;
        ASSERT_EQ(cell.attrs.blink != 0, (want.attribute & 0x80) != 0) << where;
        if (c.colours) {
          ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.bg)) << where;
          ASSERT_EQ(cell.bg.indexed.idx, Xterm[bg]) << where;
          if (!blank) {
            const bool many = tigetnum("colors") >= 16;
            ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg)) << where;
            // With 16 colours or more a bright colour is an index 8 higher, else it is the base
            // index in bold. Attribute 0x0C gives Xterm[4] + 8 = 9 on the former, and 1 with bold
            // on the latter.
            ASSERT_EQ(cell.fg.indexed.idx, Xterm[fg & 7] + ((many && (fg & BrightBit)) ? 8 : 0))
                << where;
            ASSERT_EQ(cell.attrs.bold != 0, !many && (fg & BrightBit)) << where;
          }
        } else {
          // Any background but black stands as reverse here: 0x17 is reversed and not bold, 0x0F
          // is bold and not reversed.
          ASSERT_EQ(cell.attrs.reverse != 0, bg != 0) << where;
          if (!blank) {
            ASSERT_EQ(cell.attrs.bold != 0, (fg & BrightBit) != 0) << where;
          }
        }
      }
    }
    // The drawing does not place a hidden cursor, so its position is compared only while it shows.
    if (grid_.CursorVisible()) {
      VTermPos cursor;
      vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &cursor);
      ASSERT_EQ(cursor.row + 1, grid_.cursorRow) << step;
      ASSERT_EQ(cursor.col + 1, grid_.cursorColumn) << step;
    }
  }

  int master_ = -1;
  int slave_ = -1;
  FILE* tty_ = nullptr;
  SCREEN* screen_ = nullptr;
  VTerm* vterm_ = nullptr;
  // Belongs to vterm_ and goes with it in vterm_free.
  VTermScreen* vscreen_ = nullptr;
  std::unique_ptr<TerminalDrawing> drawing_;
  ScreenGrid grid_;
};

// The console's own kinds of change, at random: single cells, runs of text
// in one colour, blank row ends, whole clears, cursor moves. Whatever the
// drawing leaves out or merges, the screen must equal the grid after each.
TEST_P(DrawingTest, ScreenEqualsTheGridAfterEveryUpdate) {
  // The fixed seed makes a failing step come up again on the next run.
  std::mt19937 random(20261223);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  Present();
  ExpectScreenIsGrid("start");
  for (int step = 0; step < 300; ++step) {
    // Several edits go into one Present, so they can overlap and the drawing has to merge them.
    for (int edit = pick(1, 6); edit > 0; --edit) {
      const int row = pick(1, Rows);
      const int column = pick(1, Columns);
      const auto attribute = static_cast<std::uint8_t>(pick(0, 255));
      switch (pick(0, 9)) {
        case 0:
        case 1:
        case 2:
          grid_.At(column, row) = Cell{static_cast<std::uint8_t>(pick(0, 255)), attribute};
          break;
        case 3:
        case 4:
        case 5: {
          // The run ends at the last column at the latest: from column 75 it is 1 to 6 cells long.
          const int length = pick(1, Columns - column + 1);
          for (int i = 0; i < length; ++i)
            grid_.At(column + i, row) = Cell{static_cast<std::uint8_t>(pick(32, 126)), attribute};
          break;
        }
        case 6:
          // A row blank to its end in one colour is what lets the drawing send a single erase.
          for (int i = column; i <= Columns; ++i) grid_.At(i, row) = Cell{' ', attribute};
          break;
        case 7:
          // Whole clears are kept rare, about one edit in 60, so that other content can build up
          // between them.
          if (pick(0, 5) == 0)
            std::fill(grid_.cells.begin(), grid_.cells.end(), Cell{' ', attribute});
          break;
        case 8:
          grid_.cursorColumn = column;
          grid_.cursorRow = row;
          break;
        case 9:
          grid_.cursorStart = pick(0, 1) ? 0x20 : 6;
          grid_.cursorShapeSet = true;
          break;
      }
    }
    Present();
    // An ASSERT inside the helper only leaves the helper; this wrapper stops the test at the first
    // step that differs.
    ASSERT_NO_FATAL_FAILURE(ExpectScreenIsGrid("step " + std::to_string(step)));
  }
}

TEST_P(DrawingTest, AnUnchangedGridSendsNothingAndAMovedCaretLittle) {
  // Sixteen palette blocks, one for each foreground colour, at columns 7, 11 and so on to 67.
  for (int block = 0; block < 16; ++block)
    grid_.At(7 + 4 * block, 14) = Cell{254, static_cast<std::uint8_t>(block)};
  grid_.At(7, 15) = Cell{'^', 0x08};
  grid_.cursorStart = 0x20;
  grid_.cursorShapeSet = true;
  Present();
  EXPECT_EQ(Present(), 0u);
  grid_.At(7, 15) = Cell{' ', 0x08};
  grid_.At(11, 15) = Cell{'^', 0x08};
  // Only columns 7 and 11 changed. The three cells between are 0x07 while the pen is 0x08, so the
  // drawing jumps over them instead of rewriting them.
  EXPECT_LE(Present(), 40u);
  ExpectScreenIsGrid("caret moved");
}

// Together these cover 256, 8 and no colours, and glyphs sent both as UTF-8 and as ASCII with the
// line-drawing set.
INSTANTIATE_TEST_SUITE_P(Terminals, DrawingTest,
                         ::testing::Values(TerminalCase{"Xterm256Utf8", "xterm-256color", true,
                                                        true},
                                           TerminalCase{"XtermNarrow", "xterm", false, true},
                                           TerminalCase{"ScreenUtf8", "screen", true, true},
                                           TerminalCase{"Vt100Narrow", "vt100", false, false}),
                         [](const ::testing::TestParamInfo<TerminalCase>& info) {
                           // GoogleTest takes only letters, digits and underscores here, which the
                           // terminal names with a hyphen would break.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace rux
