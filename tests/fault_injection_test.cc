// Faults injected into real runs: writes that fail at every 128-byte block
// of every destination, a source whose read fails, stop signals and
// Ctrl-Break in the middle of the work, and names the DOS-name layer must
// refuse or map. Every time: the right report and exit code, the old
// destination byte for byte as it was, and no temporary left behind.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "changer/changer_state.h"
#include "changer/changer_texts.h"
#include "changer/console/console.h"
#include "changer/console/scripted_device.h"
#include "changer/external_files.h"
#include "changer/template_compile.h"
#include "common/line_rules.h"
#include "common/run_error.h"
#include "common/text_file.h"
#include "tests/program_runner.h"
#include "tests/pty_terminal.h"

namespace rux::test {
namespace {

constexpr rlim_t BlockSize = 128;
constexpr int DiskFull = 101;
constexpr int ReadFault = 161;
constexpr int PathNotFound = 3;
constexpr int AccessDenied = 5;
constexpr int BreakExit = 255;
constexpr std::size_t RecordFileSize = 59840;
constexpr char OldContent[] = "the good old file, which must survive";
const std::string CrLf = "\r\n";

std::string Report(int error, FileOp op, std::uint64_t block) {
  return RunErrorReport(error, op, block);
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Listing(const std::string& recordText) {
  std::string bytes;
  for (int line = 1; line <= 11; ++line) bytes += "header " + std::to_string(line) + CrLf;
  for (int record = 1; record <= 748; ++record) {
    bytes += recordText + " " + std::to_string(record) + CrLf;
  }
  return bytes;
}

std::string RecordFile() {
  std::string bytes;
  for (int record = 1; record <= 748; ++record)
    bytes += "0" + FitToWidth("record " + std::to_string(record)).str();
  return bytes;
}

struct Converter {
  const char* binary;
  const char* destination;
  std::string source;
};

const std::vector<Converter>& Converters() {
  static const std::vector<Converter> converters = {
      {RUXC_BINARY, "PCBTEXT", Listing("listing line")},
      {RUXD_BINARY, "PCBTEXT.TXT", RecordFile()},
  };
  return converters;
}

ProgramRun ConverterRun(const Converter& c, const TempDir& dir, const std::string& source) {
  ProgramRun run;
  run.binary = c.binary;
  run.arguments = {source};
  run.directory = dir.path();
  return run;
}

// ---------------------------------------------------------------------------
// A failing write at every 128-byte boundary of each converter's destination.

TEST(FaultInjectionTest, ConverterWriteFailsAtEveryBlock) {
  for (const Converter& c : Converters()) {
    SCOPED_TRACE(c.binary);
    TempDir dir;
    WriteFileBytes(dir / "SOURCE", c.source);
    ASSERT_EQ(RunProgram(ConverterRun(c, dir, "SOURCE")).exitCode, 0);
    const std::string complete = ReadFileBytes(dir / c.destination);
    const rlim_t blocks = (complete.size() + BlockSize - 1) / BlockSize;

    for (rlim_t k = 0; k < blocks && !testing::Test::HasFailure(); ++k) {
      SCOPED_TRACE("limit " + std::to_string(k * BlockSize));
      WriteFileBytes(dir / c.destination, OldContent);
      ProgramRun run = ConverterRun(c, dir, "SOURCE");
      run.fileSizeLimit = k * BlockSize;
      const RunResult r = RunProgram(run);
      EXPECT_EQ(r.exitCode, DiskFull);
      EXPECT_TRUE(EndsWith(r.output, Report(DiskFull, FileOp::Write, k))) << r.output;
      EXPECT_EQ(ReadFileBytes(dir / c.destination), OldContent);
      EXPECT_EQ(dir.Entries(), (std::vector<std::string>{c.destination, "SOURCE"}));
    }
    // A limit of exactly the file's size is enough.
    ProgramRun run = ConverterRun(c, dir, "SOURCE");
    run.fileSizeLimit = complete.size();
    EXPECT_EQ(RunProgram(run).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(dir / c.destination), complete);
  }
}

// ---------------------------------------------------------------------------
// The changer's steps, run in a child process as ruxtint runs them: a stop
// ends that process with the report and the exit code.

struct ChildEnd {
  std::string output;
  int exitCode = -1;
  int signal = 0;
};

ChildEnd RunInChild(const std::string& directory, std::optional<rlim_t> fileSizeLimit,
                    const std::function<void()>& body) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    if (chdir(directory.c_str()) != 0) _exit(127);
    if (fileSizeLimit) {
      struct rlimit limit = {*fileSizeLimit, *fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    body();
    _exit(0);
  }
  close(fds[1]);
  ChildEnd end;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(fds[0], chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    end.output.append(chunk, static_cast<std::size_t>(got));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

ChangerState PickedState() {
  ChangerState state;
  state.colourCode = {"@X0A", "@X0B", "@X0C"};
  state.externalPath = "out\\";
  return state;
}

// ruxtint's own Ctrl-Break ending.
void StopOnBreak() { StopWithMessage(texts::BreakLine, BreakExit); }

void CompileWith(ConsoleDevice& device) {
  Console console(device, 80, 25, 0x07, StopOnBreak);
  ChangerState state = PickedState();
  CompileTemplate(console, state);
}

// A board directory for the changer: a template whose first three records
// name external files, three external templates of growing length (one, two
// and two blocks after substitution), and old destinations everywhere.
class ChangerFiles {
 public:
  ChangerFiles() {
    std::string tmpl;
    for (int line = 1; line <= 11; ++line) tmpl += "header @1@ @E@" + CrLf;
    for (int record = 1; record <= 748; ++record) {
      tmpl += (record <= 3 ? "@1@see @E@file " : "@2@record ") + std::to_string(record) + CrLf;
    }
    WriteFileBytes(dir / "pcbtext.txt", tmpl);
    std::filesystem::create_directory(dir / "ext");
    std::filesystem::create_directory(dir / "out");
    const std::size_t lengths[] = {100, 200, 250};
    for (int i = 1; i <= 3; ++i) {
      WriteFileBytes(dir / ("ext/pcbtext." + std::to_string(i)),
                     "@3@" + std::string(lengths[i - 1] - 4, 'x') + CrLf + "second line");
    }
    RestoreOld();
  }
  void RestoreOld() const {
    WriteFileBytes(dir / "pcbtext", OldContent);
    for (int i = 1; i <= 3; ++i) WriteFileBytes(ExternalFile(i), OldContent + std::to_string(i));
  }
  std::string ExternalFile(int i) const { return dir / ("out/pcbtext." + std::to_string(i)); }
  std::vector<std::string> OutEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir / "out"))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  const std::vector<std::string> entries = {"ext", "out", "pcbtext", "pcbtext.txt"};
};

TEST(FaultInjectionTest, ChangerWriteFailsAtEveryBlock) {
  ChangerFiles files;
  const auto compile = [] {
    ScriptedDevice device;
    CompileWith(device);
  };
  const auto writeExternal = [] {
    ScriptedDevice device;
    Console console(device, 80, 25, 0x07, StopOnBreak);
    ChangerState state = PickedState();
    state.externalCount = 3;
    WriteExternalFiles(console, state);
  };

  ASSERT_EQ(RunInChild(files.dir.path(), std::nullopt, compile).exitCode, 0);
  const std::string records = ReadFileBytes(files.dir / "pcbtext");
  ASSERT_EQ(records.size(), RecordFileSize);
  ASSERT_EQ(RunInChild(files.dir.path(), std::nullopt, writeExternal).exitCode, 0);
  std::vector<std::string> displays;
  for (int i = 1; i <= 3; ++i) displays.push_back(ReadFileBytes(files.ExternalFile(i)));
  ASSERT_EQ(displays[0].size(), 100u);
  ASSERT_EQ(displays[2].size(), 250u);

  for (rlim_t k = 0; k * BlockSize < RecordFileSize && !testing::Test::HasFailure(); ++k) {
    SCOPED_TRACE("pcbtext, limit " + std::to_string(k * BlockSize));
    files.RestoreOld();
    const ChildEnd end = RunInChild(files.dir.path(), k * BlockSize, compile);
    EXPECT_EQ(end.exitCode, DiskFull);
    EXPECT_EQ(end.output, Report(DiskFull, FileOp::Write, k));
    EXPECT_EQ(ReadFileBytes(files.dir / "pcbtext"), OldContent);
    EXPECT_EQ(files.dir.Entries(), files.entries);
  }

  // The first display file longer than the limit fails at its block k;
  // those before it are new, it and those after it are as they were.
  for (rlim_t k = 0; k * BlockSize < displays[2].size(); ++k) {
    SCOPED_TRACE("external files, limit " + std::to_string(k * BlockSize));
    files.RestoreOld();
    const ChildEnd end = RunInChild(files.dir.path(), k * BlockSize, writeExternal);
    EXPECT_EQ(end.exitCode, DiskFull);
    EXPECT_EQ(end.output, Report(DiskFull, FileOp::Write, k));
    for (int i = 1; i <= 3; ++i) {
      const bool written = displays[i - 1].size() <= k * BlockSize;
      EXPECT_EQ(ReadFileBytes(files.ExternalFile(i)),
                written ? displays[i - 1] : OldContent + std::to_string(i))
          << i;
    }
    EXPECT_EQ(files.OutEntries(),
              (std::vector<std::string>{"pcbtext.1", "pcbtext.2", "pcbtext.3"}));
  }
}

// ---------------------------------------------------------------------------
// Stop signals while a converter works. The source is a FIFO fed only so
// far, so each moment is certain: the program waits for more with its
// temporary filled up to there.

class FifoSource {
 public:
  FifoSource(const TempDir& dir, const std::string& name, const std::string& bytes) {
    EXPECT_EQ(mkfifo((dir / name).c_str(), 0644), 0);
    // Close-on-exec: a writer left open in the program would hold off its EOF.
    fd_ = open((dir / name).c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  ~FifoSource() { close(fd_); }
  void Feed(const std::string& bytes) {
    EXPECT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

 private:
  int fd_ = -1;
};

// Holds once a file not among `before` holds at least `bytes` bytes.
std::function<bool()> TemporaryHolds(const TempDir& dir, std::vector<std::string> before,
                                     std::uintmax_t bytes) {
  return [&dir, before, bytes] {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      std::error_code ignored;
      if (std::find(before.begin(), before.end(), name) == before.end() &&
          entry.is_regular_file(ignored) && entry.file_size(ignored) >= bytes) {
        return true;
      }
    }
    return false;
  };
}

TEST(FaultInjectionTest, StopSignalsAtVariedMoments) {
  struct Moment {
    const char* name;
    std::size_t recordsFed;  // whole records (or record lines) in the FIFO
  };
  const Moment moments[] = {
      {"the first block read", 0}, {"300 records", 300}, {"all but the last byte", 748}};
  struct Stop {
    int signal;
    int exitCode;    // when it exits
    int killedWith;  // when the signal ends it
  };
  const Stop stops[] = {{SIGINT, BreakExit, 0}, {SIGTERM, -1, SIGTERM}, {SIGHUP, -1, SIGHUP}};

  for (const Converter& c : Converters()) {
    const bool listing = std::string(c.destination) == "PCBTEXT";
    for (const Moment& m : moments) {
      for (const Stop& s : stops) {
        SCOPED_TRACE(std::string(c.binary) + ", " + m.name + ", signal " +
                     std::to_string(s.signal));
        // Bytes fed: the header and m.recordsFed records, less the very last
        // byte; at least the first block, from which the kind of source is told
        // before the destination is created.
        std::size_t fed = BlockSize;
        if (m.recordsFed == 748) {
          fed = c.source.size() - 1;
        } else if (m.recordsFed > 0) {
          fed = listing ? c.source.find("listing line " + std::to_string(m.recordsFed + 1))
                        : m.recordsFed * 80;
        }
        // Every whole record before the gap has reached the temporary, but
        // for what its buffer still holds.
        const std::size_t recordsDone = m.recordsFed == 748 ? 747 : m.recordsFed;
        const std::uintmax_t flushed = recordsDone * 80 / BlockSize * BlockSize;

        TempDir dir;
        WriteFileBytes(dir / c.destination, OldContent);
        FifoSource source(dir, "SLOW", c.source.substr(0, fed));
        const std::vector<std::string> before = dir.Entries();
        ProgramRun run = ConverterRun(c, dir, "SLOW");
        run.signal = s.signal;
        run.signalWhen = TemporaryHolds(dir, before, flushed);
        const RunResult r = RunProgram(run);
        EXPECT_EQ(r.exitCode, s.exitCode);
        EXPECT_EQ(r.signal, s.killedWith);
        EXPECT_EQ(r.output.find("Runtime error"), std::string::npos) << r.output;
        EXPECT_EQ(ReadFileBytes(dir / c.destination), OldContent);
        EXPECT_EQ(dir.Entries(), before);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// A source whose read fails: the converters' source is /proc/self/mem, the
// program's own memory, whose first page is never mapped, so read() fails
// with EIO although the open succeeded.

TEST(FaultInjectionTest, FailedReadStopsWithReadFault) {
  for (const Converter& c : Converters()) {
    SCOPED_TRACE(c.binary);
    TempDir dir;
    WriteFileBytes(dir / c.destination, OldContent);
    const RunResult r = RunProgram(ConverterRun(c, dir, "\\proc\\self\\mem"));
    EXPECT_EQ(r.exitCode, ReadFault);
    EXPECT_TRUE(EndsWith(r.output, Report(ReadFault, FileOp::Read, 0))) << r.output;
    EXPECT_EQ(ReadFileBytes(dir / c.destination), OldContent);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{c.destination}));
  }
}

// ---------------------------------------------------------------------------
// Ctrl-Break typed into the real ruxtint during the compile. The template is
// a FIFO fed up to the line after a tick, so the bar shows exactly that many
// ticks while the program waits; the break then shows at the next output.
// After each of the 28 ticks, and before the first.

constexpr int BarColumn = 26;
constexpr int BarRow = 12;
constexpr int BarLength = 28;
constexpr int DarkGrey = 8;
constexpr int TickRecords[] = {20,  48,  76,  104, 132, 160, 188, 216, 244, 272,
                               300, 328, 356, 384, 412, 440, 468, 496, 524, 552,
                               580, 608, 636, 664, 692, 720, 746, 748};

TEST(FaultInjectionTest, RuxtintBreakDuringTheCompile) {
  const std::string tmpl = Listing("@1@line");
  for (int shown = 0; shown <= BarLength; ++shown) {
    SCOPED_TRACE("Ctrl-C after tick " + std::to_string(shown));
    TempDir dir;
    std::filesystem::create_directory(dir / "bbs");
    WriteFileBytes(dir / "bbs/pcbtext", "board texts");
    WriteFileBytes(dir / "pcbtext", OldContent);
    // The header and the lines before the record that follows the tick.
    const std::size_t fed =
        shown == 0 ? 0 : tmpl.find("@1@line " + std::to_string(TickRecords[shown - 1]) + "\r");
    FifoSource source(dir, "pcbtext.txt", tmpl.substr(0, fed));

    PtyTerminal t(PtyTerminal::Options{RUXTINT_BINARY, dir.path(), {}, 80, 25});
    const auto answer = [&](int row, const std::string& prompt, const std::string& text) {
      ASSERT_TRUE(t.WaitForText(row, 1, prompt)) << t.Row(row);
      t.Type(text);
      ASSERT_TRUE(t.WaitForText(row, static_cast<int>(prompt.size()) + 1, text)) << t.Row(row);
      t.Enter();
    };
    answer(5, std::string(texts::LocationPrompt), "bbs");
    answer(6, std::string(texts::ExternalPathPrompt), "out");
    for (int slot = 1; slot <= 3; ++slot) {
      const std::string header = "----( Color " + std::to_string(slot) + " )";
      ASSERT_TRUE(t.WaitForText(13, 1, header)) << t.Row(13);
      t.Enter();
    }
    ASSERT_TRUE(t.WaitFor([&] {
      int dark = 0;
      for (int column = BarColumn; column < BarColumn + BarLength; ++column) {
        const ScreenCell cell = t.Cell(BarRow, column);
        if (cell.glyph != U'\u2591') return false;
        dark += cell.fg == DarkGrey;
      }
      return dark == shown;
    })) << t.Row(BarRow);
    t.CtrlC();
    // The writer stays open: closed before the program has opened the
    // template, it would leave that open waiting for ever.
    source.Feed(tmpl.substr(fed));
    EXPECT_EQ(t.WaitExit(), BreakExit);
    EXPECT_NE(t.Log().find(texts::BreakLine), std::string::npos);
    EXPECT_TRUE(t.ModesAfterExit().c_lflag & ICANON);
    EXPECT_TRUE(t.ModesAfterExit().c_lflag & ECHO);
    EXPECT_EQ(t.ModesAfterExit().c_iflag, t.ModesBefore().c_iflag);
    EXPECT_EQ(t.ModesAfterExit().c_oflag, t.ModesBefore().c_oflag);
    const std::string records = ReadFileBytes(dir / "pcbtext");
    if (shown < BarLength) {
      EXPECT_EQ(records, OldContent);
    } else {
      // The break came after the last record: the compile was complete.
      EXPECT_EQ(records.size(), RecordFileSize);
    }
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"bbs", "out", "pcbtext", "pcbtext.txt"}));
  }
}

// ---------------------------------------------------------------------------
// Names through the whole file layer: what the DOS-name layer maps a name
// to, and the report when it cannot name a file.

TEST(FaultInjectionTest, DosNamesAtTheFileLayer) {
  TempDir dir;
  WriteFileBytes(dir / "DATA.TXT", "upper");
  WriteFileBytes(dir / "Data.txt", "mixed");
  std::filesystem::create_directory(dir / "sub");
  const std::string longName(79 - 4, 'L');  // "sub\" and 75 letters: 79 characters
  WriteFileBytes(dir / ("sub/" + longName), "long");
  const std::string mapped = "RUX_DRIVE_M=" + dir.path();
  const std::string missing = "RUX_DRIVE_N=" + dir.path() + "/missing";

  struct Case {
    std::string name;
    bool create;         // create with "new", else open and read
    std::string output;  // what was read, or the report
    int exitCode;
    std::string hostFile;  // the file that must hold "new" after a create
  };
  const std::vector<Case> cases = {
      {"data.txt", false, "upper", 0, ""},  // two case matches: the first in byte order
      {"Data.txt", false, "mixed", 0, ""},  // an exact match wins
      {"data.txt", true, "", 0, "DATA.TXT"},
      {"m:\\DATA.txt", false, "upper", 0, ""},
      {"M:data.TXT", false, "upper", 0, ""},
      {"sub\\\\..\\\\data.txt", false, "upper", 0, ""},  // empty components
      {"sub\\" + longName + "IGNORED.TXT", false, "long", 0, ""},
      {"sub\\NEW" + longName + "XYZ", true, "", 0, "sub/NEW" + longName.substr(3)},
      {"...", false, Report(PathNotFound, FileOp::Open, 0), PathNotFound, ""},
      {"sub\\....\\x", true, Report(PathNotFound, FileOp::Create, 0), PathNotFound, ""},
      {"n:\\x.txt", false, Report(PathNotFound, FileOp::Open, 0), PathNotFound, ""},
      {"n:x.txt", true, Report(PathNotFound, FileOp::Create, 0), PathNotFound, ""},
      {"q:\\no-such-rux-directory\\x", false, Report(PathNotFound, FileOp::Open, 0), PathNotFound,
       ""},
      {"sub", false, Report(AccessDenied, FileOp::Open, 0), AccessDenied, ""},
      {"sub.", true, Report(AccessDenied, FileOp::Create, 0), AccessDenied, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (c.create ? " (create)" : " (open)"));
    const std::vector<std::string> before = dir.Entries();
    const ChildEnd end = RunInChild(dir.path(), std::nullopt, [&] {
      putenv(const_cast<char*>(mapped.c_str()));
      putenv(const_cast<char*>(missing.c_str()));
      unsetenv("RUX_DRIVE_Q");
      if (c.create) {
        DestinationFile file;
        file.Create(c.name);
        file.Put("new");
        file.Close();
        return;
      }
      SourceFile file;
      file.Open(c.name);
      std::string text;
      while (file.Peek() >= 0) {
        text.push_back(static_cast<char>(file.Peek()));
        file.Skip();
      }
      file.Close();
      if (write(STDOUT_FILENO, text.data(), text.size()) < 0) _exit(127);
    });
    EXPECT_EQ(end.exitCode, c.exitCode);
    EXPECT_EQ(end.output, c.output);
    EXPECT_EQ(ReadFileBytes(dir / "DATA.TXT"), c.hostFile == "DATA.TXT" ? "new" : "upper");
    EXPECT_EQ(ReadFileBytes(dir / "Data.txt"), "mixed");
    if (c.hostFile.empty()) {
      EXPECT_EQ(dir.Entries(), before);
    } else {
      EXPECT_EQ(ReadFileBytes(dir / c.hostFile), "new");
    }
    WriteFileBytes(dir / "DATA.TXT", "upper");
  }
}

}  // namespace
}  // namespace rux::test
