// Whole-program tests of ruxtint: the real binary in a pseudo-terminal with
// a terminal emulator on the other side, checked cell by cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <vterm.h>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/program_runner.h"
#include "tests/pty_terminal.h"
#include "tests/read_gate.h"
#include "tests/ruxtint_session.h"

namespace rux::test {
namespace {

namespace fs = std::filesystem;

constexpr char Title[] = "Ruxtint Recolor v.1.10";
constexpr char NoTemplateLine[] =
    "ruxtint: pcbtext.txt not found in the current directory, nothing written";
constexpr char BoardDirectory[] = "bbs";
constexpr char32_t SmallSquare = U'\u25A0';
constexpr char32_t LightShade = U'\u2591';
constexpr int BannerWidth = 79;
constexpr int Black = 0;
constexpr int LightGrey = 7;
constexpr int DarkGrey = 8;
constexpr int BreakExit = 255;
constexpr int NoTemplateExit = 2;
constexpr std::size_t RecordFileSize = 59840;
constexpr std::size_t RecordSize = 80;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWhole(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class RuxtintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ruxtint_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directory(dir_ / BoardDirectory);
    WriteWhole(dir_ / BoardDirectory / "pcbtext", "board texts");
    // The template is looked for before anything is drawn.
    WriteWhole(dir_ / "pcbtext.txt", "");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::unique_ptr<PtyTerminal> Start(std::vector<std::pair<std::string, std::string>> env = {},
                                     int columns = 80, int rows = 25) {
    return std::make_unique<PtyTerminal>(
        PtyTerminal::Options{RUXTINT_BINARY, dir_.string(), std::move(env), columns, rows});
  }

  // A stand-in for the command interpreter: it records each call's arguments
  // one per line, ends the call with an empty line, and says something on
  // standard output.
  std::string FakeInterpreter() {
    const fs::path script = dir_ / "fake-interpreter";
    WriteWhole(script,
               "#!/bin/sh\n"
               "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done >> '" +
                   CallsFile().string() +
                   "'\n"
                   "echo >> '" +
                   CallsFile().string() +
                   "'\n"
                   "echo interpreter was here\n");
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
  }
  fs::path CallsFile() const { return dir_ / "calls.txt"; }
  std::vector<std::vector<std::string>> InterpreterCalls() const {
    std::vector<std::vector<std::string>> calls(1);
    std::istringstream in(ReadWhole(CallsFile()));
    for (std::string line; std::getline(in, line);) {
      if (line.empty())
        calls.emplace_back();
      else
        calls.back().push_back(line);
    }
    calls.pop_back();
    return calls;
  }

  static bool PromptOnly(const PtyTerminal& t, int row, const std::string& prompt) {
    const std::string shown = t.Row(row);  // as wide as the terminal
    return shown == Padded(prompt, static_cast<int>(shown.size())) &&
           t.Cursor() == CursorPosition{row, static_cast<int>(prompt.size()) + 1};
  }
  static bool PaletteShown(const PtyTerminal& t) {
    return t.Cell(14, BlockColumn(15)).glyph == SmallSquare;
  }

  // Types `answer` at the prompt of `row`, waits for its echo, then Enter.
  static void Answer(PtyTerminal& t, int row, const std::string& prompt,
                     const std::string& answer) {
    ASSERT_TRUE(t.WaitFor([&] { return PromptOnly(t, row, prompt); })) << t.Row(row);
    t.Type(answer);
    ASSERT_TRUE(t.WaitForText(row, static_cast<int>(prompt.size()) + 1, answer)) << t.Row(row);
    t.Enter();
  }
  static void AnswerPrompts(PtyTerminal& t, const std::string& external) {
    Answer(t, 5, LocationPrompt, BoardDirectory);
    Answer(t, 6, ExternalPrompt, external);
    ASSERT_TRUE(t.WaitFor([&] { return PaletteShown(t); }));
  }

  // Moves the caret `steps` blocks (negative: left) from `block`, checking
  // every move, and returns the block it ends on.
  static int MoveCaret(PtyTerminal& t, int block, int steps) {
    for (; steps != 0; steps += steps > 0 ? -1 : 1) {
      const int next = (block + (steps > 0 ? 1 : 15)) % 16;
      steps > 0 ? t.Right() : t.Left();
      EXPECT_TRUE(t.WaitFor([&] {
        return t.Cell(15, BlockColumn(next)).glyph == U'^' &&
               t.Cell(15, BlockColumn(block)).glyph == U' ';
      })) << "caret from block "
          << block << " to " << next << ": " << t.Row(15);
      block = next;
    }
    return block;
  }

  // The preview rows for the preview values of slots 1 to 3 (1-16; 16 is
  // colour 0 blinking): every visible cell in its slot's colour, on black.
  static void ExpectPreview(const PtyTerminal& t, std::array<int, 3> values) {
    EXPECT_EQ(t.Text(10, 1, 54), "(Ruxtint recolor) ........... Chose color to continue:");
    EXPECT_EQ(t.Text(11, 1, 41), "   ^ Color 2    ^ Color 1     ^ Color 3  ");
    struct Piece {
      int row, first, last, slot;
    };
    constexpr Piece pieces[] = {{10, 1, 1, 1},   {10, 2, 16, 2}, {10, 17, 17, 1}, {10, 18, 30, 2},
                                {10, 31, 54, 3}, {11, 1, 14, 2}, {11, 15, 27, 1}, {11, 28, 41, 3}};
    for (const Piece& piece : pieces) {
      const int value = values[static_cast<std::size_t>(piece.slot - 1)];
      for (int column = piece.first; column <= piece.last; ++column) {
        const ScreenCell cell = t.Cell(piece.row, column);
        EXPECT_EQ(cell.bg, Black) << piece.row << "," << column;
        if (cell.glyph == U' ') continue;  // a blank shows no foreground
        EXPECT_EQ(cell.fg, Xterm[value & 15]) << piece.row << "," << column;
        EXPECT_EQ(cell.blink, value > 15) << piece.row << "," << column;
      }
    }
  }

  // Waits for the header of `slot`, moves the caret and takes the block.
  static int Pick(PtyTerminal& t, int slot, int steps) {
    const std::string header = "----( Color " + std::to_string(slot) + " )";
    EXPECT_TRUE(t.WaitFor([&] {
      return t.Text(13, 1, static_cast<int>(header.size())) == header &&
             t.Cell(15, BlockColumn(0)).glyph == U'^';
    })) << t.Row(13);
    const int block = MoveCaret(t, 0, steps);
    t.Enter();
    return block;
  }

  // The screen the program leaves behind, blank in `colour` on black, as the
  // terminal shows it just before the shell's screen comes back.
  static void WaitForFinalClear(PtyTerminal& t, int colour) {
    auto cleared = [&] {
      if (!t.AltScreen()) return false;
      for (int row = 1; row <= t.RowCount(); ++row)
        if (t.Row(row) != Padded("")) return false;
      return true;
    };
    ASSERT_TRUE(t.WaitFor(cleared));
    for (int row = 1; row <= t.RowCount(); ++row) {
      EXPECT_EQ(t.Cell(row, 1).fg, colour) << row;
      EXPECT_EQ(t.Cell(row, 80).bg, Black) << row;
    }
  }

  static void ExpectRestored(const PtyTerminal& t) {
    EXPECT_TRUE(t.ModesAfterExit().c_lflag & ICANON);
    EXPECT_TRUE(t.ModesAfterExit().c_lflag & ECHO);
    EXPECT_EQ(t.ModesAfterExit().c_iflag & ICRNL, t.ModesBefore().c_iflag & ICRNL);
    EXPECT_FALSE(t.AltScreen()) << "the shell's screen is not back";
    // Leaving the alternate screen restores the emulator's saved cursor, so
    // the cursor's return is checked in what the program sent: xterm's
    // "show cursor" after the last "hide", its shape reset after the last set.
    const std::string& log = t.Log();
    const std::size_t hidden = log.rfind("\x1b[?25l");
    EXPECT_TRUE(hidden == std::string::npos || log.rfind("\x1b[?25h") > hidden)
        << "the cursor stays hidden";
    const std::size_t underline = log.rfind("\x1b[4 q");
    if (underline == std::string::npos) return;  // the shape found at start throughout
    const std::size_t reset = log.rfind("\x1b[2 q");
    EXPECT_TRUE(reset != std::string::npos && reset > underline) << "the cursor stays an underline";
  }

  fs::path dir_;
};

TEST_F(RuxtintTest, BannerRowsInTheirColoursAndColumn80InTheStartColour) {
  auto t = Start();
  ASSERT_TRUE(t->WaitFor([&] { return PromptOnly(*t, 5, LocationPrompt); }));
  for (int row : {1, 3}) {
    EXPECT_EQ(t->Row(row), Padded(std::string(BannerWidth, '-'))) << row;
    for (int column = 1; column <= BannerWidth; ++column) {
      EXPECT_EQ(t->Cell(row, column).fg, DarkGrey) << row << "," << column;
      EXPECT_EQ(t->Cell(row, column).bg, Black) << row << "," << column;
    }
  }
  EXPECT_EQ(t->Text(2, 1, 22), Title);
  EXPECT_NE(t->Cell(2, BannerWidth).glyph, U' ') << "the title bar is 79 characters";
  for (int column = 1; column <= BannerWidth; ++column) {
    EXPECT_EQ(t->Cell(2, column).fg, Black) << column;
    EXPECT_EQ(t->Cell(2, column).bg, LightGrey) << column;
  }
  for (int row = 1; row <= 3; ++row) {
    const ScreenCell corner = t->Cell(row, 80);
    EXPECT_EQ(corner.glyph, U' ') << row;
    EXPECT_EQ(corner.fg, LightGrey) << row;
    EXPECT_EQ(corner.bg, Black) << row;
  }
  EXPECT_EQ(t->Cell(5, 1).fg, LightGrey);
  // The banner and the prompts keep the cursor found at start.
  EXPECT_TRUE(t->CursorVisible());
  EXPECT_EQ(t->Log().find("\x1b[4 q"), std::string::npos) << "the cursor was made an underline";
  EXPECT_EQ(t->CursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
}

TEST_F(RuxtintTest, LocationPromptRepeatsUntilPcbtextOpensAndKeysEdit) {
  fs::create_directory(dir_ / "empty");
  auto t = Start();
  // No pcbtext there, and an empty answer probes the root directory.
  for (const char* wrong : {"nowhere", "", "empty", "bbs\\pcbtext"}) {
    Answer(*t, 5, LocationPrompt, wrong);
    ASSERT_TRUE(t->WaitFor([&] { return PromptOnly(*t, 5, LocationPrompt); }))
        << wrong << ": " << t->Row(5);
    EXPECT_EQ(t->Row(6), Padded("")) << wrong;
  }
  // Ctrl-F brings back the whole previous answer.
  t->Ctrl('f');
  ASSERT_TRUE(t->WaitForText(5, 22, "bbs\\pcbtext")) << t->Row(5);
  // Backspace takes one character, a bare Esc the whole line.
  t->Backspace();
  ASSERT_TRUE(t->WaitFor([&] { return t->Row(5) == Padded("Location of Pcbtext: bbs\\pcbtex"); }))
      << t->Row(5);
  t->Escape();
  ASSERT_TRUE(t->WaitFor([&] { return PromptOnly(*t, 5, LocationPrompt); })) << t->Row(5);
  // A character typed beyond ASCII is taken as its code page 437 byte and
  // shown as that byte's glyph.
  t->Type("\xC3\xA9");
  ASSERT_TRUE(t->WaitForText(5, 22, "\xC3\xA9")) << t->Row(5);
  t->Escape();
  Answer(*t, 5, LocationPrompt, "BBS");  // the board directory in another case
  ASSERT_TRUE(t->WaitFor([&] { return PromptOnly(*t, 6, ExternalPrompt); })) << t->Row(6);
  EXPECT_EQ(t->Row(5), Padded("Location of Pcbtext: BBS"));
  // At the first external-path prompt Ctrl-F recalls the location answer.
  t->Ctrl('f');
  EXPECT_TRUE(t->WaitForText(6, 34, "BBS ")) << t->Row(6);
  t->CtrlC();
  EXPECT_EQ(t->WaitExit(), BreakExit);
}

TEST_F(RuxtintTest, InterpreterGetsTheAnswerAsOneArgumentWithoutAShell) {
  const std::string answer = "my dir;a|b&c$d`e\"f'g";
  auto t = Start({{"COMSPEC", FakeInterpreter()}});
  Answer(*t, 5, LocationPrompt, BoardDirectory);
  // An empty answer runs the interpreter but asks again.
  Answer(*t, 6, ExternalPrompt, "");
  ASSERT_TRUE(
      t->WaitFor([&] { return fs::exists(CallsFile()) && InterpreterCalls().size() == 1; }));
  ASSERT_TRUE(t->WaitFor([&] { return PromptOnly(*t, 6, ExternalPrompt); })) << t->Row(6);
  Answer(*t, 6, ExternalPrompt, answer);
  ASSERT_TRUE(t->WaitFor([&] { return PaletteShown(*t); }));
  const std::vector<std::vector<std::string>> expected = {{"/C", "md"}, {"/C", "md", answer}};
  EXPECT_EQ(InterpreterCalls(), expected);
  // The interpreter's words were shown and wiped with their row.
  EXPECT_NE(t->Log().find("interpreter was here"), std::string::npos);
  EXPECT_EQ(t->Row(7), Padded(""));
  EXPECT_EQ(t->Row(6), Padded(ExternalPrompt + answer));
  t->CtrlC();
  EXPECT_EQ(t->WaitExit(), BreakExit);
}

TEST_F(RuxtintTest, InterpreterThatCannotStartRepeatsThePrompt) {
  auto t = Start({{"COMSPEC", (dir_ / "no-such-interpreter").string()}});
  Answer(*t, 5, LocationPrompt, BoardDirectory);
  for (const char* answer : {"ext", "ext2"}) {
    Answer(*t, 6, ExternalPrompt, answer);
    ASSERT_TRUE(t->WaitFor([&] { return PromptOnly(*t, 6, ExternalPrompt); }))
        << answer << ": " << t->Row(6);
  }
  EXPECT_FALSE(PaletteShown(*t));
  t->CtrlC();
  EXPECT_EQ(t->WaitExit(), BreakExit);
}

TEST_F(RuxtintTest, WithoutInterpreterTheDirectoryIsMadeThroughDosNames) {
  fs::create_directory(dir_ / "Boards");
  auto t = Start();
  AnswerPrompts(*t, "BOARDS\\New Ext");
  t->CtrlC();
  EXPECT_EQ(t->WaitExit(), BreakExit);
  EXPECT_TRUE(fs::is_directory(dir_ / "Boards" / "New Ext"));
  EXPECT_FALSE(fs::exists(dir_ / "BOARDS"));
}

TEST_F(RuxtintTest, PaletteCaretWrapAndPreviewAfterEachPick) {
  auto t = Start();
  AnswerPrompts(*t, "disp");
  for (int block = 0; block < 16; ++block) {
    const ScreenCell cell = t->Cell(14, BlockColumn(block));
    EXPECT_EQ(cell.glyph, SmallSquare) << block;
    EXPECT_EQ(cell.fg, Xterm[static_cast<std::size_t>(block)]) << block;
    EXPECT_EQ(cell.bg, Black) << block;
    EXPECT_EQ(t->Cell(14, BlockColumn(block) + 1).glyph, U' ') << block;
  }
  ASSERT_TRUE(t->WaitFor([&] { return t->Cell(15, BlockColumn(0)).glyph == U'^'; }));
  EXPECT_EQ(t->Cell(15, BlockColumn(0)).fg, DarkGrey);
  EXPECT_EQ(t->Row(13), std::string("----( Color 1 )") + std::string(65, '-'));
  ExpectPreview(*t, {7, 8, 15});
  EXPECT_FALSE(t->CursorVisible());

  // Left from block 0 wraps to 15 and right from 15 back to 0; the other
  // extended keys leave the caret where it is.
  EXPECT_EQ(MoveCaret(*t, 0, -1), 15);
  EXPECT_EQ(MoveCaret(*t, 15, 1), 0);
  t->Up();
  t->FunctionKey(1);
  t->Type("x");
  EXPECT_EQ(MoveCaret(*t, 0, 2), 2);
  EXPECT_EQ(t->Row(15), Padded(std::string(BlockColumn(2) - 1, ' ') + "^"));
  EXPECT_EQ(MoveCaret(*t, 2, -2), 0);

  t->Enter();  // block 0: colour 0 blinking
  ASSERT_TRUE(t->WaitForText(13, 1, "----( Color 2 )"));
  ExpectPreview(*t, {16, 8, 15});
  EXPECT_EQ(t->Cell(10, 1).glyph, U'(');

  EXPECT_EQ(Pick(*t, 2, -1), 15);
  ASSERT_TRUE(t->WaitForText(13, 1, "----( Color 3 )"));
  ExpectPreview(*t, {16, 15, 15});

  // The template goes away during the run: the late check finds none.
  fs::remove(dir_ / "pcbtext.txt");
  // The preview after the third pick is never shown: the screen is brought
  // up to date at the next fixed point, after the final clear. The screen is
  // cleared in the last slot 3 colour, the terminal restored, and then the
  // shell learns that nothing was written.
  EXPECT_EQ(Pick(*t, 3, 3), 3);
  WaitForFinalClear(*t, Xterm[3]);
  EXPECT_EQ(t->WaitExit(), NoTemplateExit);
  ExpectRestored(*t);
  EXPECT_EQ(t->Row(1), Padded(NoTemplateLine));
  EXPECT_FALSE(fs::exists(dir_ / "pcbtext"));
}

TEST_F(RuxtintTest, WholeCycleWithTheExampleWritesTheRecordFileAndTheExternalFiles) {
  fs::copy(EXAMPLES_DIR "/colouring", dir_,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  auto t = Start();
  AnswerPrompts(*t, "disp");
  EXPECT_EQ(Pick(*t, 1, 1), 1);
  EXPECT_EQ(Pick(*t, 2, -1), 15);
  EXPECT_EQ(Pick(*t, 3, 0), 0);

  constexpr int BarRow = 12, BarFirst = 26, BarLast = 53;
  auto barIn = [&](int colour) {
    for (int column = BarFirst; column <= BarLast; ++column) {
      const ScreenCell cell = t->Cell(BarRow, column);
      if (cell.glyph != LightShade || cell.fg != colour) return false;
    }
    return true;
  };
  ASSERT_TRUE(t->WaitFor([&] { return barIn(LightGrey); })) << t->Row(BarRow);
  EXPECT_EQ(t->Text(11, 26, 20), "Compiling PCBText...");
  EXPECT_EQ(t->Row(10), Padded("")) << "rows 4 to 23 are cleared first";
  ASSERT_TRUE(t->WaitFor([&] { return barIn(DarkGrey); })) << t->Row(BarRow);
  EXPECT_EQ(t->Cursor(), (CursorPosition{BarRow, BarLast + 1}));
  EXPECT_EQ(t->Cell(BarRow, BarFirst - 1).glyph, U' ');
  EXPECT_EQ(t->Cell(BarRow, BarLast + 1).glyph, U' ');

  ASSERT_TRUE(t->WaitForText(12, 16, "Creating external files (003/003)")) << t->Row(12);
  EXPECT_EQ(t->Cell(12, 16).fg, LightGrey);
  EXPECT_EQ(t->Row(11), Padded(""));

  WaitForFinalClear(*t, LightGrey);
  EXPECT_EQ(t->WaitExit(), 0);
  ExpectRestored(*t);
  EXPECT_TRUE(
      t->Row(1).starts_with("ruxtint: wrote pcbtext and 3 external display files into disp\\ ("))
      << "the summary for the shell: " << t->Row(1);

  const std::string records = ReadWhole(dir_ / "pcbtext");
  ASSERT_EQ(records.size(), RecordFileSize);
  EXPECT_EQ(records.substr(0, RecordSize), "0" + Padded("@X01Area is empty@X0F: ", 79));
  EXPECT_EQ(ReadWhole(dir_ / "disp" / "pcbtext.1"),
            "@X01Bulletin one: @X0Fthe file areas move to a new drive tonight.@X00");
  EXPECT_EQ(ReadWhole(dir_ / "disp" / "pcbtext.2"),
            "@X0FDoor games are back, @X01see the menu at disp\\doors.");
  EXPECT_EQ(ReadWhole(dir_ / "disp" / "pcbtext.3"), "@X00Thanks for calling, @X01come back soon.");
  EXPECT_FALSE(fs::exists(dir_ / "disp" / "pcbtext.4"));
}

TEST_F(RuxtintTest, CtrlCAtAPromptEndsWithCaretCAndRestoresTheTerminal) {
  auto t = Start();
  ASSERT_TRUE(t->WaitFor([&] { return PromptOnly(*t, 5, LocationPrompt); }));
  t->Type("half an answer");
  ASSERT_TRUE(t->WaitForText(5, 22, "half an answer"));
  t->CtrlC();
  EXPECT_EQ(t->WaitExit(), BreakExit);
  ExpectRestored(*t);
  const std::string& log = t->Log();
  ASSERT_GE(log.size(), 4u);
  EXPECT_TRUE(log.ends_with("^C\r\n") || log.ends_with("^C\r\r\n")) << log.substr(log.size() - 4);
  EXPECT_EQ(t->Row(1), Padded("^C")) << "shown on the shell's screen";
}

TEST_F(RuxtintTest, TerminationSignalsRestoreTheTerminalAndEndTheProgramBySignal) {
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    auto t = Start();
    ASSERT_TRUE(t->WaitFor([&] { return PromptOnly(*t, 5, LocationPrompt); }));
    t->Signal(signal);
    EXPECT_EQ(t->WaitExit(), 128 + signal);
    ExpectRestored(*t);
  }
}

TEST_F(RuxtintTest, StopSignalGivesTheTerminalBackAndTheScreenReturns) {
  auto t = Start();
  ASSERT_TRUE(t->WaitFor([&] { return PromptOnly(*t, 5, LocationPrompt); }));
  t->Type("bb");
  ASSERT_TRUE(t->WaitForText(5, 22, "bb"));
  const std::size_t before = t->Log().size();
  auto since = [&] { return t->Log().substr(before); };
  // Started alone in its session, the program is not really stopped (the
  // system drops the stop of an orphaned group), but the terminal must go
  // back to the shell and return all the same. SIGCONT only once the stop
  // was taken: it would cancel a stop still pending.
  t->Signal(SIGTSTP);
  ASSERT_TRUE(t->WaitFor([&] { return since().find("\x1b[?1049l") != std::string::npos; }));
  t->Signal(SIGCONT);
  ASSERT_TRUE(t->WaitFor([&] {
    const std::string log = since();
    return log.find("\x1b[?1049h", log.find("\x1b[?1049l")) != std::string::npos &&
           PromptOnly(*t, 5, LocationPrompt + std::string("bb"));
  })) << t->Row(5)
      << ::testing::PrintToString(since());
  EXPECT_TRUE(t->AltScreen());
  EXPECT_EQ(t->Row(2).substr(0, 22), Title);
  EXPECT_FALSE(t->Modes().c_lflag & ICANON) << "raw mode again";
  t->Type("s\r");
  ASSERT_TRUE(t->WaitFor([&] { return PromptOnly(*t, 6, ExternalPrompt); })) << t->Row(6);
  EXPECT_EQ(t->Row(5), Padded("Location of Pcbtext: bbs"));
  t->CtrlC();
  EXPECT_EQ(t->WaitExit(), BreakExit);
}

TEST_F(RuxtintTest, TerminalSmallerThan80By24IsRefusedBeforeAnythingIsDrawn) {
  struct Case {
    int columns, rows;
    bool accepted;
  };
  for (const Case c :
       {Case{70, 20, false}, Case{79, 25, false}, Case{80, 23, false}, Case{80, 24, true}}) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    auto t = Start({}, c.columns, c.rows);
    if (c.accepted) {
      EXPECT_TRUE(t->WaitFor([&] { return PromptOnly(*t, 5, LocationPrompt); }));
      t->CtrlC();
      EXPECT_EQ(t->WaitExit(), BreakExit);
      continue;
    }
    EXPECT_NE(t->WaitExit(), 0);
    const std::string& log = t->Log();
    EXPECT_EQ(log.find('\x1b'), std::string::npos) << "something was drawn";
    const std::string line = log.substr(0, log.find_last_not_of("\r\n") + 1);
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "one line: " << log;
  }
}

TEST_F(RuxtintTest, EightColourTerminalShowsBrightColoursAsBold) {
  auto t = Start({{"TERM", "xterm"}});
  AnswerPrompts(*t, "disp");
  for (int block = 0; block < 16; ++block) {
    const ScreenCell cell = t->Cell(14, BlockColumn(block));
    EXPECT_EQ(cell.fg, Xterm[static_cast<std::size_t>(block & 7)]) << block;
    EXPECT_EQ(cell.bold, block > 7) << block;
    EXPECT_EQ(cell.bg, Black) << block;
  }
  t->CtrlC();
  EXPECT_EQ(t->WaitExit(), BreakExit);
}

// ---- terminals, locales and keys in the field

// One full run in a terminal unlike the lab's: the keys are typed as such a
// terminal sends them, and the palette must show something for each block.
struct FieldCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> env;
  std::string enter;        // what the terminal sends for Enter
  std::string right;        // ... for the right arrow; "|" is a pause of 60 ms
  std::string ignored;      // typed at the first prompt, must leave no trace
  bool hexPalette = false;  // no colours: each block is its colour's digit
  bool asciiOnly = false;   // the locale is not UTF-8: no byte above 127 is sent
};
void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }

class RuxtintFieldTest : public RuxtintTest, public ::testing::WithParamInterface<FieldCase> {
 protected:
  void TypeKey(PtyTerminal& t, const std::string& key) {
    const std::size_t pause = key.find('|');
    if (pause == std::string::npos) {
      t.Type(key);
      return;
    }
    t.Type(key.substr(0, pause));
    t.WaitFor([] { return false; }, std::chrono::milliseconds(60));
    t.Type(key.substr(pause + 1));
  }

  void RunWholeCycle() {
    const FieldCase& c = GetParam();
    fs::copy(EXAMPLES_DIR "/colouring", dir_,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    auto t = Start(c.env);
    ASSERT_TRUE(t->WaitFor([&] { return PromptOnly(*t, 5, LocationPrompt); })) << t->Row(5);
    t->Type(c.ignored + BoardDirectory);
    ASSERT_TRUE(t->WaitFor([&] { return PromptOnly(*t, 5, LocationPrompt + std::string("bbs")); }))
        << t->Row(5);
    TypeKey(*t, c.enter);
    ASSERT_TRUE(t->WaitFor([&] { return PromptOnly(*t, 6, ExternalPrompt); })) << t->Row(6);
    t->Type("disp");
    TypeKey(*t, c.enter);
    auto paletteDrawn = [&] { return t->Cell(14, BlockColumn(15)).glyph != U' '; };
    ASSERT_TRUE(t->WaitFor(paletteDrawn)) << t->Row(14);
    for (int block = 0; block < 16; ++block) {
      const char32_t glyph = t->Cell(14, BlockColumn(block)).glyph;
      if (c.hexPalette)
        EXPECT_EQ(glyph, static_cast<char32_t>("0123456789ABCDEF"[block])) << block;
      else
        EXPECT_TRUE(glyph != U' ' && glyph != U'?') << block << ": " << static_cast<int>(glyph);
    }
    TypeKey(*t, c.right);
    ASSERT_TRUE(t->WaitFor([&] { return t->Cell(15, BlockColumn(1)).glyph == U'^'; }))
        << t->Row(15);
    EXPECT_EQ(t->Cell(15, BlockColumn(0)).glyph, U' ');
    for (int slot = 1; slot <= 3; ++slot) {
      const std::string header = "----( Color " + std::to_string(slot) + " )";
      ASSERT_TRUE(t->WaitForText(13, 1, header)) << t->Row(13);
      TypeKey(*t, c.enter);
    }
    // Every cell of the bar shows a glyph, not a blank.
    ASSERT_TRUE(t->WaitFor([&] {
      if (t->Text(11, 26, 20) != "Compiling PCBText...") return false;
      for (int column = 26; column <= 53; ++column)
        if (t->Cell(12, column).glyph == U' ' || t->Cell(12, column).glyph == U'?') return false;
      return true;
    })) << t->Row(12);
    EXPECT_EQ(t->WaitExit(), 0);
    ExpectRestored(*t);
    if (c.asciiOnly) {
      const std::string& log = t->Log();
      EXPECT_TRUE(std::all_of(log.begin(), log.end(), [](char b) { return (b & 0x80) == 0; }));
    }
    EXPECT_EQ(fs::file_size(dir_ / "pcbtext"), RecordFileSize);
    EXPECT_EQ(ReadWhole(dir_ / "disp" / "pcbtext.3"),
              "@X00Thanks for calling, @X01come back soon.");
  }
};

TEST_P(RuxtintFieldTest, WholeCycle) { RunWholeCycle(); }

INSTANTIATE_TEST_SUITE_P(
    Terminals, RuxtintFieldTest,
    ::testing::Values(
        FieldCase{"CLocale", {{"LANG", "C"}}, "\r", "\x1b[C", "\xC3\xA9", false, true},
        FieldCase{
            "PosixLocaleEightBitByte", {{"LANG", "POSIX"}}, "\r", "\x1bOC", "\xE9", false, true},
        FieldCase{"TmuxKeypadEnter", {{"TERM", "screen"}}, "\x1bOM", "\x1bOC", ""},
        FieldCase{"NormalModeArrows", {}, "\r", "\x1b[C", ""},
        FieldCase{"NoColoursShowDigits", {{"TERM", "vt100"}}, "\r", "\x1b[C", "", true}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// Cases whose keys depend on time run alone.
class RuxtintTimedTest : public RuxtintFieldTest {};

TEST_P(RuxtintTimedTest, WholeCycle) { RunWholeCycle(); }

INSTANTIATE_TEST_SUITE_P(
    SlowLinks, RuxtintTimedTest,
    ::testing::Values(FieldCase{"ArrowSplitByAPause", {}, "\r", "\x1b[|C", ""},
                      FieldCase{"Ss3ArrowSplitByAPause", {}, "\x1bO|M", "\x1bO|C", ""}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// A TERM that would set the clipboard or end the line is shown in the
// shell's $'...' form.
TEST_F(RuxtintTest, TerminalsThatCannotAddressTheCursorAreRefusedWithAnother) {
  const struct {
    std::string term;
    std::string shown;
  } cases[] = {
      {"dumb", "dumb"},
      {"no-such-terminal", "no-such-terminal"},
      {"x\x1b]52;c;YQ==\ay", "$'x\\e]52;c;YQ==\\ay'"},
      {"vt\n100", "$'vt\\n100'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    auto t = Start({{"TERM", c.term}});
    EXPECT_EQ(t->WaitExit(), 1);
    const std::string& log = t->Log();
    EXPECT_EQ(log.find('\x1b'), std::string::npos) << "something was drawn";
    const std::string line = log.substr(0, log.find_last_not_of("\r\n") + 1);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "one line: " << log;
    EXPECT_EQ(RawControlBytes(line), "") << line;
    EXPECT_NE(line.find("TERM=" + c.shown), std::string::npos) << line;
    EXPECT_NE(line.find("TERM=xterm-256color"), std::string::npos) << line;
  }
}

TEST_F(RuxtintTest, ExportedColumnsAndLinesAreIgnored) {
  auto t = Start({{"COLUMNS", "60"}, {"LINES", "20"}});
  ASSERT_TRUE(t->WaitFor([&] { return PromptOnly(*t, 5, LocationPrompt); })) << t->Row(5);
  EXPECT_EQ(t->Row(1), Padded(std::string(BannerWidth, '-')));
  EXPECT_EQ(t->Text(2, 1, 22), Title);
  EXPECT_EQ(t->Row(3), Padded(std::string(BannerWidth, '-')));
  t->CtrlC();
  EXPECT_EQ(t->WaitExit(), BreakExit);
}

// The window shrinks during the picker. Below the screen's content (80 by
// 24) a notice waits and keys are dropped; at least that large, the window
// shows what it reaches of the screen, nothing drawn beyond its edges (not
// the echo of a long answer either), and keys are taken. The whole screen
// comes back when the window grows again.
TEST_F(RuxtintTest, WindowShrunkDuringThePickerShowsWhatFitsOrANotice) {
  struct Case {
    const char* name;
    int columns, rows;            // at start, and again at the end
    int smallColumns, smallRows;  // during the picker
    std::string external;         // its echo on row 6 reaches column 93
    const char* notice;           // nullptr when the window holds the content
  };
  const Case cases[] = {
      {"smaller than the content", 80, 25, 70, 20, "disp",
       "The window is 70x20: make it at least 80x24 to go on."},
      {"the content's size", 120, 40, 80, 24,
       "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWX", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Start({}, c.columns, c.rows);
    AnswerPrompts(*t, c.external);
    ASSERT_TRUE(t->WaitFor([&] { return t->Cell(15, BlockColumn(0)).glyph == U'^'; }));
    std::vector<ScreenCell> before;
    for (int row = 1; row <= c.rows; ++row)
      for (int column = 1; column <= c.columns; ++column) before.push_back(t->Cell(row, column));
    // The top left `columns` by `rows` as before, row 15 (the caret) aside.
    auto showsBefore = [&](int columns, int rows) {
      for (int row = 1; row <= rows; ++row)
        for (int column = 1; column <= columns && row != 15; ++column)
          if (!(t->Cell(row, column) ==
                before[static_cast<std::size_t>((row - 1) * c.columns + column - 1)]))
            return false;
      return true;
    };

    t->Resize(c.smallColumns, c.smallRows);
    if (c.notice != nullptr) {
      ASSERT_TRUE(t->WaitFor([&] { return t->Row(1).starts_with(c.notice); })) << t->Row(1);
      for (int row = 2; row <= c.smallRows; ++row)
        EXPECT_EQ(t->Row(row), Padded("", c.smallColumns)) << row;
      t->Right();  // dropped while the window is too small
    } else {
      t->Right();
      ASSERT_TRUE(t->WaitFor([&] {
        return showsBefore(c.smallColumns, c.smallRows) &&
               t->Cell(15, BlockColumn(1)).glyph == U'^';
      })) << t->Row(1)
          << "\n"
          << t->Row(6) << "\n"
          << t->Row(7) << "\n"
          << t->Row(15);
      EXPECT_EQ(t->Row(7), Padded("")) << "the echo wrapped onto row 7";
    }
    const int caret = c.notice != nullptr ? 0 : 1;
    t->Resize(c.columns, c.rows);
    ASSERT_TRUE(t->WaitFor([&] {
      return showsBefore(c.columns, c.rows) && t->Cell(15, BlockColumn(caret)).glyph == U'^';
    })) << t->Row(1)
        << "\n"
        << t->Row(15);
    t->Right();
    ASSERT_TRUE(t->WaitFor([&] { return t->Cell(15, BlockColumn(caret + 1)).glyph == U'^'; }))
        << t->Row(15);
    t->CtrlC();
    EXPECT_EQ(t->WaitExit(), BreakExit);
  }
}

// A template that is read as slowly as the test lets it: the header and
// `records` lines at first, the rest on Finish. The external-path prompt's
// count of the external files reads it whole first.
class SlowTemplate {
 public:
  SlowTemplate(const fs::path& path, int records)
      : gate_(path.string(), Header() + Lines(748), (Header() + Lines(records)).size(), 1) {}
  std::vector<std::pair<std::string, std::string>> Environment() const {
    return gate_.Environment();
  }
  void Finish() { gate_.Open(); }

 private:
  static std::string Header() {
    std::string header;
    for (int line = 0; line < 11; ++line) header += "header\r\n";
    return header;
  }
  static std::string Lines(int count) {
    std::string lines;
    for (int line = 0; line < count; ++line) lines += "a record\r\n";
    return lines;
  }
  ReadGate gate_;
};

TEST_F(RuxtintTest, SignalsFromOutsideDuringTheCompileRemoveTheTemporary) {
  struct Case {
    int signal;
    int exit;
  };
  for (const Case c : {Case{SIGINT, BreakExit}, Case{SIGTERM, 128 + SIGTERM},
                       Case{SIGHUP, 128 + SIGHUP}, Case{SIGQUIT, 128 + SIGQUIT}}) {
    SCOPED_TRACE(c.signal);
    WriteWhole(dir_ / "pcbtext", "old records");
    SlowTemplate slow(dir_ / "pcbtext.txt", 100);
    auto t = Start(slow.Environment());
    AnswerPrompts(*t, "disp");
    for (int slot = 1; slot <= 3; ++slot) Pick(*t, slot, 0);
    ASSERT_TRUE(t->WaitFor([&] { return t->Text(11, 26, 20) == "Compiling PCBText..."; }));
    auto temporaries = [&] {
      int count = 0;
      for (const auto& entry : fs::directory_iterator(dir_))
        count += entry.path().filename().string().starts_with("pcbtext.rux-");
      return count;
    };
    ASSERT_TRUE(t->WaitFor([&] { return temporaries() == 1; }))
        << "the compile writes into a temporary";
    // The signal is acted on at the next console call: the next tick, once
    // the template reads on.
    t->Signal(c.signal);
    slow.Finish();
    EXPECT_EQ(t->WaitExit(), c.exit);
    ExpectRestored(*t);
    EXPECT_EQ(temporaries(), 0);
    EXPECT_EQ(ReadWhole(dir_ / "pcbtext"), "old records");
    if (c.signal == SIGINT) {
      EXPECT_EQ(t->Row(1), Padded("^C"));
    }
    fs::remove(dir_ / "pcbtext.txt");
  }
}

}  // namespace
}  // namespace rux::test
