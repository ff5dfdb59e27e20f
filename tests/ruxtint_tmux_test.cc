// One whole ruxtint run in a real tmux, a terminal that nobody here wrote:
// the answers and picks typed with send-keys, the pane read back cell by
// cell, then the files compared byte for byte with the same run under the
// libvterm pseudo-terminal.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/program_runner.h"
#include "tests/pty_terminal.h"
#include "tests/ruxtint_session.h"
#include "tests/tmux_server.h"

namespace rux::test {
namespace {

namespace fs = std::filesystem;

constexpr char Title[] = "Ruxtint Recolor v.1.10";
constexpr char BoardDirectory[] = "bbs";
constexpr char ExternalDirectory[] = "disp";
constexpr char Square[] = "\u25A0";
constexpr char32_t SquareGlyph = U'\u25A0';
constexpr int Columns = 80;
constexpr int Rows = 25;
constexpr int BannerWidth = 79;
constexpr int Black = 0;
constexpr int LightGrey = 7;
constexpr int DarkGrey = 8;
constexpr std::size_t RecordFileSize = 59840;
constexpr std::size_t RecordSize = 80;
constexpr auto RunTimeout = std::chrono::seconds(20);

// The caret moves of the three picks, as in the whole cycle of the
// pseudo-terminal tests: block 1, block 15 (left from 0 wraps), block 0.
constexpr std::array<int, 3> PickSteps = {1, -1, 0};

// A scratch copy of the example board: the templates, and a "pcbtext" in
// bbs/ for the location prompt to find.
void MakeBoard(const fs::path& board) {
  fs::create_directory(board);
  fs::copy(EXAMPLES_DIR "/colouring", board, fs::copy_options::recursive);
  fs::create_directory(board / BoardDirectory);
  WriteFileBytes((board / BoardDirectory / "pcbtext").string(), "board texts");
}

struct BoardFiles {
  std::string records;
  std::array<std::string, 3> external;
};

BoardFiles ReadBoard(const fs::path& board) {
  BoardFiles files;
  files.records = ReadFileBytes((board / "pcbtext").string());
  for (std::size_t i = 0; i < files.external.size(); ++i)
    files.external[i] =
        ReadFileBytes((board / ExternalDirectory / ("pcbtext." + std::to_string(i + 1))).string());
  return files;
}

// The same answers and picks in the libvterm pseudo-terminal; its files are
// the reference that the tmux run must match.
BoardFiles ReferenceRun() {
  TempDir scratch;
  const fs::path board = fs::path(scratch.path()) / "board";
  MakeBoard(board);
  PtyTerminal t(PtyTerminal::Options{RUXTINT_BINARY, board.string(), {}, Columns, Rows});
  for (const auto& [row, prompt, answer] :
       {std::tuple{5, std::string(LocationPrompt), BoardDirectory},
        std::tuple{6, std::string(ExternalPrompt), ExternalDirectory}}) {
    EXPECT_TRUE(t.WaitForText(row, 1, prompt)) << t.Row(row);
    t.Type(answer);
    EXPECT_TRUE(t.WaitForText(row, static_cast<int>(prompt.size()) + 1, answer)) << t.Row(row);
    t.Enter();
  }
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string header = "----( Color " + std::to_string(slot) + " )";
    EXPECT_TRUE(t.WaitFor([&] {
      return t.Text(13, 1, static_cast<int>(header.size())) == header &&
             t.Cell(15, BlockColumn(0)).glyph == U'^';
    })) << t.Row(13);
    const int steps = PickSteps[static_cast<std::size_t>(slot - 1)];
    const int block = (16 + steps) % 16;
    for (int i = 0; i < std::abs(steps); ++i) steps > 0 ? t.Right() : t.Left();
    EXPECT_TRUE(t.WaitFor([&] { return t.Cell(15, BlockColumn(block)).glyph == U'^'; }))
        << t.Row(15);
    t.Enter();
  }
  EXPECT_EQ(t.WaitExit(), 0);
  return ReadBoard(board);
}

// The PC colour that a cell shows: an 8-colour terminal gives the bright
// ones as bold.
int PcForeground(const PaneCell& cell) {
  int xterm = cell.fg;
  if (cell.bold && xterm >= 0 && xterm < 8) xterm += 8;
  for (int pc = 0; pc < 16; ++pc)
    if (Xterm[static_cast<std::size_t>(pc)] == xterm) return pc;
  return -1;
}

struct TmuxCase {
  const char* name;
  const char* term;  // tmux's default-terminal, the TERM that ruxtint sees
};

const TmuxCase TmuxCases[] = {
    {"Screen", "screen"},
    {"Tmux256Colour", "tmux-256color"},
};

class RuxtintTmuxTest : public testing::TestWithParam<TmuxCase> {
 protected:
  static void SetUpTestSuite() { reference_ = std::make_unique<BoardFiles>(ReferenceRun()); }
  static void TearDownTestSuite() { reference_.reset(); }

  void SetUp() override {
    ASSERT_FALSE(reference_->records.empty()) << "the reference run wrote no pcbtext";
    root_ = scratch_.path();
    board_ = root_ / "board";
    MakeBoard(board_);
    fs::create_directory(root_ / "result");
    server_ = std::make_unique<TmuxServer>(
        // tmux starts a pane's command through SHELL, else the user's login
        // shell, which for system users such as nobody refuses to run anything.
        std::vector<std::string>{"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "HOME=" + root_.string(),
                                 "SHELL=/bin/sh", "PS1=$ "});
    const TmuxServer::Result started = server_->Run({"start-server",
                                                     ";",
                                                     "set-option",
                                                     "-g",
                                                     "escape-time",
                                                     "0",
                                                     ";",
                                                     "set-option",
                                                     "-g",
                                                     "default-terminal",
                                                     GetParam().term,
                                                     ";",
                                                     "set-option",
                                                     "-g",
                                                     "remain-on-exit",
                                                     "on",
                                                     ";",
                                                     "new-session",
                                                     "-d",
                                                     "-x",
                                                     std::to_string(Columns),
                                                     "-y",
                                                     std::to_string(Rows),
                                                     PaneCommand()});
    ASSERT_TRUE(started.ok) << started.errors;
  }

  void TearDown() override { server_.reset(); }  // kills the server, also after a failure

  // What the pane runs: a wrapper that records the terminal's modes around
  // the run and then the exit code, last, so that its file means the run is
  // over; then it reads a line, which keeps the pane alive to be looked at
  // and shows whether the terminal echoes again.
  virtual std::string PaneCommand() {
    const fs::path wrapper = root_ / "run-ruxtint";
    const std::string result = (root_ / "result").string();
    WriteFileBytes(wrapper.string(), "#!/bin/sh\ncd '" + board_.string() +
                                         "' || exit 1\n"
                                         "stty -g > '" +
                                         result + "/modes-before'\n'" + RUXTINT_BINARY +
                                         "'\n"
                                         "code=$?\n"
                                         "stty -g > '" +
                                         result + "/modes-after'\necho $code > '" + result +
                                         "/exit-code.part'\nmv '" + result + "/exit-code.part' '" +
                                         result + "/exit-code'\nread reply\n");
    fs::permissions(wrapper, fs::perms::owner_all);
    return wrapper.string();
  }

  // True when some row of the pane holds `text`.
  bool PaneHolds(const std::string& text) {
    for (const std::string& row : server_->Rows())
      if (row.find(text) != std::string::npos) return true;
    return false;
  }

  std::string Row(int row) {
    const std::vector<std::string> rows = server_->Rows();
    return row <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row - 1)]
                                                : std::string();
  }
  PaneCell Cell(int row, int column) {
    const auto cells = server_->Cells();
    if (row > static_cast<int>(cells.size())) return PaneCell{};
    return cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }
  // The text of a row, blanks padded to the full width.
  bool RowIs(int row, const std::string& text) {
    std::string shown = Row(row);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    std::string wanted = text;
    while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
    return shown == wanted;
  }
  // 1-based, as the program's layout counts.
  bool CursorAt(int row, int column) {
    return server_->Display("#{cursor_y},#{cursor_x}") ==
           std::to_string(row - 1) + "," + std::to_string(column - 1);
  }
  bool CaretAt(int block) {
    return RowIs(15, std::string(static_cast<std::size_t>(BlockColumn(block) - 1), ' ') + "^");
  }

  void Answer(int row, const std::string& prompt, const std::string& answer) {
    ASSERT_TRUE(TmuxServer::WaitFor([&] {
      return RowIs(row, prompt) && CursorAt(row, static_cast<int>(prompt.size()) + 1);
    })) << Row(row);
    server_->SendText(answer);
    ASSERT_TRUE(TmuxServer::WaitFor([&] { return RowIs(row, prompt + answer); })) << Row(row);
    server_->SendKey("Enter");
  }

  static std::unique_ptr<BoardFiles> reference_;
  TempDir scratch_;
  fs::path root_;
  fs::path board_;
  std::unique_ptr<TmuxServer> server_;
};

std::unique_ptr<BoardFiles> RuxtintTmuxTest::reference_;

TEST_P(RuxtintTmuxTest, WholeCycleDrawsTheScreenAndWritesTheSameFiles) {
  // The banner and the first prompt.
  ASSERT_TRUE(TmuxServer::WaitFor([&] { return RowIs(5, LocationPrompt); })) << Row(5);
  const auto banner = server_->Cells();
  ASSERT_GE(banner.size(), 5u);
  for (const int row : {1, 3}) {
    EXPECT_TRUE(RowIs(row, std::string(BannerWidth, '-'))) << Row(row);
    for (int column = 1; column <= BannerWidth; ++column) {
      const PaneCell& cell =
          banner[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
      EXPECT_EQ(PcForeground(cell), DarkGrey) << row << "," << column;
      EXPECT_EQ(cell.bg, Black) << row << "," << column;
    }
  }
  EXPECT_EQ(Row(2).substr(0, sizeof Title - 1), Title);
  for (int column = 1; column <= BannerWidth; ++column) {
    EXPECT_EQ(PcForeground(banner[1][static_cast<std::size_t>(column - 1)]), Black) << column;
    EXPECT_EQ(banner[1][static_cast<std::size_t>(column - 1)].bg, LightGrey) << column;
  }
  for (int row = 1; row <= 3; ++row)
    EXPECT_EQ(banner[static_cast<std::size_t>(row - 1)][79].glyph, U' ') << row;
  EXPECT_EQ(server_->Display("#{cursor_flag}"), "1") << "the cursor shows at the prompts";

  Answer(5, LocationPrompt, BoardDirectory);
  Answer(6, ExternalPrompt, ExternalDirectory);

  // The palette: sixteen squares in their colours, the caret under block 0.
  ASSERT_TRUE(TmuxServer::WaitFor([&] {
    return Cell(14, BlockColumn(15)).glyph == SquareGlyph && CaretAt(0);
  })) << Row(14)
      << "\n"
      << Row(15);
  const auto palette = server_->Cells();
  for (int block = 0; block < 16; ++block) {
    const PaneCell& cell = palette[13][static_cast<std::size_t>(BlockColumn(block) - 1)];
    EXPECT_EQ(cell.glyph, SquareGlyph) << block;
    EXPECT_EQ(PcForeground(cell), block) << block;
    EXPECT_EQ(cell.bg, Black) << block;
  }
  EXPECT_EQ(Row(14).find(Square), static_cast<std::size_t>(BlockColumn(0) - 1));
  EXPECT_EQ(server_->Display("#{cursor_flag}"), "0") << "the cursor is hidden in the picker";

  // The three picks with tmux's own cursor keys.
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string header = "----( Color " + std::to_string(slot) + " )";
    ASSERT_TRUE(TmuxServer::WaitFor([&] { return Row(13).rfind(header, 0) == 0 && CaretAt(0); }))
        << Row(13) << "\n"
        << Row(15);
    const int steps = PickSteps[static_cast<std::size_t>(slot - 1)];
    int block = 0;
    for (int i = 0; i < std::abs(steps); ++i) {
      server_->SendKey(steps > 0 ? "Right" : "Left");
      block = (block + (steps > 0 ? 1 : 15)) % 16;
      ASSERT_TRUE(TmuxServer::WaitFor([&] { return CaretAt(block); })) << slot << ": " << Row(15);
    }
    server_->SendKey("Enter");
    if (slot == 1) {
      // The preview takes the first pick at once: its sample text in blue.
      ASSERT_TRUE(TmuxServer::WaitFor([&] { return Row(13).rfind("----( Color 2 )", 0) == 0; }))
          << Row(13);
      const PaneCell sample = Cell(10, 1);
      EXPECT_EQ(sample.glyph, U'(');
      EXPECT_EQ(PcForeground(sample), 1);
    }
  }

  // The run ends by itself with exit code 0 and the terminal as it was.
  const fs::path exitFile = root_ / "result" / "exit-code";
  ASSERT_TRUE(TmuxServer::WaitFor([&] { return fs::exists(exitFile); }, RunTimeout)) << Row(12);
  EXPECT_EQ(ReadFileBytes(exitFile.string()), "0\n");
  EXPECT_EQ(ReadFileBytes((root_ / "result" / "modes-after").string()),
            ReadFileBytes((root_ / "result" / "modes-before").string()));
  EXPECT_EQ(server_->Display("#{alternate_on}"), "0") << "the shell's screen is back";
  EXPECT_EQ(server_->Display("#{cursor_flag}"), "1") << "the cursor shows again";
  server_->SendText("done");
  EXPECT_TRUE(TmuxServer::WaitFor([&] {
    for (int row = 1; row <= Rows; ++row)
      if (RowIs(row, "done")) return true;
    return false;
  })) << "the wrapper's line is echoed again";
  server_->SendKey("Enter");

  // The files: the same bytes as under the pseudo-terminal, and what the
  // pseudo-terminal tests hold as right for these picks.
  const BoardFiles written = ReadBoard(board_);
  ASSERT_EQ(written.records.size(), RecordFileSize);
  EXPECT_TRUE(written.records == reference_->records) << "pcbtext differs from the reference run";
  EXPECT_EQ(written.records.substr(0, RecordSize), "0" + Padded("@X01Area is empty@X0F: ", 79));
  EXPECT_EQ(written.external, reference_->external);
  EXPECT_EQ(written.external[0],
            "@X01Bulletin one: @X0Fthe file areas move to a new drive tonight.@X00");
  EXPECT_EQ(written.external[1], "@X0FDoor games are back, @X01see the menu at disp\\doors.");
  EXPECT_EQ(written.external[2], "@X00Thanks for calling, @X01come back soon.");
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(board_))
    entries.push_back(entry.path().filename().string());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"bbs", "disp", "ext", "pcbtext", "pcbtext.txt"}))
      << "nothing else left behind";
  std::vector<std::string> made;
  for (const auto& entry : fs::directory_iterator(board_ / ExternalDirectory))
    made.push_back(entry.path().filename().string());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"pcbtext.1", "pcbtext.2", "pcbtext.3"}));
}

INSTANTIATE_TEST_SUITE_P(Terminals, RuxtintTmuxTest, testing::ValuesIn(TmuxCases),
                         [](const testing::TestParamInfo<TmuxCase>& info) {
                           return std::string(info.param.name);
                         });

// ruxtint started from an interactive shell with job control, with an
// interpreter that takes its time to make the directory.
class RuxtintTmuxJobTest : public RuxtintTmuxTest {
 protected:
  std::string PaneCommand() override {
    const fs::path shell = root_ / "shell";
    WriteFileBytes(shell.string(), "#!/bin/sh\ncd '" + board_.string() +
                                       "' || exit 1\nexec /bin/bash --norc --noprofile -i\n");
    fs::permissions(shell, fs::perms::owner_all);
    return shell.string();
  }
  fs::path Started() const { return root_ / "result" / "interpreter-started"; }
  std::string SlowInterpreter() const {
    const fs::path interpreter = root_ / "slow-interpreter";
    WriteFileBytes(interpreter.string(),
                   "#!/bin/sh\n: > '" + Started().string() + "'\nsleep 3\nmkdir \"$3\"\n");
    fs::permissions(interpreter, fs::perms::owner_all);
    return interpreter.string();
  }
};

TEST_P(RuxtintTmuxJobTest, CtrlZWhileTheInterpreterRunsGivesTheShellTheTerminalAndFgFinishes) {
  ASSERT_TRUE(TmuxServer::WaitFor([&] { return PaneHolds("$ "); })) << Row(1);
  server_->SendText("COMSPEC='" + SlowInterpreter() + "' '" + RUXTINT_BINARY + "'");
  server_->SendKey("Enter");
  Answer(5, LocationPrompt, BoardDirectory);
  Answer(6, ExternalPrompt, ExternalDirectory);
  ASSERT_TRUE(TmuxServer::WaitFor([&] { return fs::exists(Started()); })) << Row(6);

  server_->SendKey("C-z");
  ASSERT_TRUE(TmuxServer::WaitFor([&] { return PaneHolds("Stopped"); })) << Row(7);
  // The shell reads and echoes its own lines again.
  server_->SendText("echo back-$((6*7))");
  server_->SendKey("Enter");
  ASSERT_TRUE(TmuxServer::WaitFor([&] { return PaneHolds("back-42"); })) << Row(8);

  server_->SendText("fg");
  server_->SendKey("Enter");
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string header = "----( Color " + std::to_string(slot) + " )";
    ASSERT_TRUE(TmuxServer::WaitFor([&] { return Row(13).rfind(header, 0) == 0 && CaretAt(0); }))
        << Row(13) << "\n"
        << Row(15);
    server_->SendKey("Enter");
  }
  ASSERT_TRUE(TmuxServer::WaitFor(
      [&] { return PaneHolds("ruxtint: wrote pcbtext and 3 external display files"); }, RunTimeout))
      << Row(1);
  server_->SendText("echo code-$?");
  server_->SendKey("Enter");
  EXPECT_TRUE(TmuxServer::WaitFor([&] { return PaneHolds("code-0"); })) << "ended by one fg";
  EXPECT_EQ(ReadFileBytes((board_ / "pcbtext").string()).size(), RecordFileSize);
  const BoardFiles written = ReadBoard(board_);
  EXPECT_EQ(written.external[2], "@X00Thanks for calling, @X00come back soon.");
}

INSTANTIATE_TEST_SUITE_P(Terminals, RuxtintTmuxJobTest, testing::ValuesIn(TmuxCases),
                         [](const testing::TestParamInfo<TmuxCase>& info) {
                           return std::string(info.param.name);
                         });

// The capture parser itself: tmux's SGR forms for 8 and 16 colours.
TEST(TmuxCaptureParse, ColoursBoldBlinkAndUtf8) {
  const std::string capture =
      "\x1b[1m\x1b[30m-\x1b[0m\x1b[37m\x1b[40mA\x1b[92m\u25A0\x1b[5;38;5;3mb\n"
      "c\x1b[m \x1b[47m\n";
  const auto cells = ParseCapture(capture, 4);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0][0].glyph, U'-');
  EXPECT_TRUE(cells[0][0].bold);
  EXPECT_EQ(PcForeground(cells[0][0]), DarkGrey);
  EXPECT_EQ(cells[0][1].fg, 7);
  EXPECT_EQ(cells[0][1].bg, 0);
  EXPECT_FALSE(cells[0][1].bold);
  EXPECT_EQ(cells[0][2].glyph, SquareGlyph);
  EXPECT_EQ(PcForeground(cells[0][2]), 10);
  EXPECT_EQ(cells[0][3].fg, 3);
  EXPECT_TRUE(cells[0][3].blink);
  // The pen carries over to the next row until it is reset.
  EXPECT_EQ(cells[1][0].fg, 3);
  EXPECT_TRUE(cells[1][0].blink);
  EXPECT_EQ(cells[1][1].fg, -1);
  EXPECT_FALSE(cells[1][1].blink);
  EXPECT_EQ(cells[1][3].bg, 7) << "a trailing blank takes the last background";
}

}  // namespace
}  // namespace rux::test
