// Faults injected into real runs: writes that fail at every 128-byte block
// of every destination, a source whose read fails, stop signals and
// Ctrl-Break in the middle of the work, and names the DOS-name layer must
// refuse or map. Every time: the right report and exit code, the old
// destination byte for byte as it was, and no temporary left behind.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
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
#include <utility>
#include <vector>

#include "changer/changer_state.h"
#include "changer/changer_texts.h"
#include "changer/console/console.h"
#include "changer/console/scripted_device.h"
#include "changer/external_files.h"
#include "changer/screen_observer.h"
#include "changer/template_compile.h"
#include "common/line_rules.h"
#include "common/stop.h"
#include "common/text_file.h"
#include "tests/program_runner.h"
#include "tests/pty_terminal.h"
#include "tests/read_gate.h"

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

std::vector<std::string> TempDirEntries(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Folded(const char* text) {
  std::string folded = text;
  for (char& ch : folded) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return folded;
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

// ruxd's backup of an old listing that differs: a limit below the listing's
// size stops the listing at block k, one above it stops the backup there.
// The old listing is larger than the new, so every block of the backup is
// reached; at each, the old listing and the older backup stay.
TEST(FaultInjectionTest, BackupWriteFailsAtEveryBlock) {
  const Converter& ruxd = Converters()[1];
  TempDir dir;
  WriteFileBytes(dir / "SOURCE", ruxd.source);
  ASSERT_EQ(RunProgram(ConverterRun(ruxd, dir, "SOURCE")).exitCode, 0);
  const std::string fresh = ReadFileBytes(dir / "PCBTEXT.TXT");
  const std::string edited = fresh + std::string(5 * BlockSize + 7, 'e');
  const rlim_t blocks = (edited.size() + BlockSize - 1) / BlockSize;
  ASSERT_GT(blocks * BlockSize, fresh.size() + BlockSize);

  for (rlim_t k = 0; k < blocks && !testing::Test::HasFailure(); ++k) {
    SCOPED_TRACE("limit " + std::to_string(k * BlockSize));
    WriteFileBytes(dir / "PCBTEXT.TXT", edited);
    WriteFileBytes(dir / "PCBTEXT.BAK", OldContent);
    ProgramRun run = ConverterRun(ruxd, dir, "SOURCE");
    run.fileSizeLimit = k * BlockSize;
    const RunResult r = RunProgram(run);
    EXPECT_EQ(r.exitCode, DiskFull);
    EXPECT_TRUE(EndsWith(r.output, Report(DiskFull, FileOp::Write, k))) << r.output;
    EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT.TXT"), edited);
    EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT.BAK"), OldContent);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"PCBTEXT.BAK", "PCBTEXT.TXT", "SOURCE"}));
  }
  // A limit of exactly the backup's size is enough.
  WriteFileBytes(dir / "PCBTEXT.TXT", edited);
  ProgramRun run = ConverterRun(ruxd, dir, "SOURCE");
  run.fileSizeLimit = edited.size();
  EXPECT_EQ(RunProgram(run).exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT.TXT"), fresh);
  EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT.BAK"), edited);
}

// ---------------------------------------------------------------------------
// The changer's steps, run in a child process as ruxtint runs them: a stop
// ends that process with the report and the exit code.

struct ChildEnd {
  std::string output;
  std::string errors;
  int exitCode = -1;
  int signal = 0;
};

ChildEnd RunInChild(const std::string& directory, std::optional<rlim_t> fileSizeLimit,
                    const std::function<void()>& body) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const int errorFd = memfd_create("rux-stderr", MFD_CLOEXEC);
  if (errorFd < 0) throw std::runtime_error("memfd_create failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    dup2(errorFd, STDERR_FILENO);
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
  lseek(errorFd, 0, SEEK_SET);
  for (;;) {
    const ssize_t got = read(errorFd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    end.errors.append(chunk, static_cast<std::size_t>(got));
  }
  close(errorFd);
  return end;
}

ChangerState PickedState() {
  ChangerState state;
  state.colourCode = {"@X0A", "@X0B", "@X0C"};
  state.externalPath = "out\\";
  return state;
}

// ruxtint's own Ctrl-Break ending.
void StopOnBreak() { StopWithMessage(texts::BreakLine, ExitCode::Break); }

void CompileWith(ConsoleDevice& device) {
  Console console(device, 80, 25, 0x07, StopOnBreak);
  ScreenObserver screen(console);
  ChangerState state = PickedState();
  CompileTemplate(state, screen);
  state.scheme.PutInPlace();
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
    ScreenObserver screen(console);
    ChangerState state = PickedState();
    state.externalCount = 3;
    WriteExternalFiles(state, screen);
    state.scheme.PutInPlace();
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

  // The first display file longer than the limit fails at its block k:
  // every display file is as it was, the ones before it too.
  for (rlim_t k = 0; k * BlockSize < displays[2].size(); ++k) {
    SCOPED_TRACE("external files, limit " + std::to_string(k * BlockSize));
    files.RestoreOld();
    const ChildEnd end = RunInChild(files.dir.path(), k * BlockSize, writeExternal);
    EXPECT_EQ(end.exitCode, DiskFull);
    EXPECT_EQ(end.output, Report(DiskFull, FileOp::Write, k));
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(ReadFileBytes(files.ExternalFile(i)), OldContent + std::to_string(i)) << i;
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
  return [&dir, before = std::move(before), bytes] {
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

// ruxview -o stopped while its source is still coming: the signal ends it
// as it would without -o, and the temporary it was writing is gone.
TEST(FaultInjectionTest, StopSignalsDuringRuxviewOutput) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    TempDir dir;
    WriteFileBytes(dir / "PAGE.ANS", OldContent);
    FifoSource source(dir, "SLOW", RecordFile().substr(0, std::size_t{300} * 80));
    const std::vector<std::string> before = dir.Entries();
    ProgramRun run;
    run.binary = RUXVIEW_BINARY;
    run.arguments = {"--ans", "-o", "PAGE.ANS", "SLOW"};
    run.directory = dir.path();
    run.signal = signal;
    run.signalWhen = TemporaryHolds(dir, before, 0);
    const RunResult r = RunProgram(run);
    EXPECT_EQ(r.signal, signal);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(ReadFileBytes(dir / "PAGE.ANS"), OldContent);
    EXPECT_EQ(dir.Entries(), before);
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
    // The template is a regular file: the changer takes no FIFO for it. The
    // external-path prompt reads it whole once, to count the external files.
    ReadGate source(dir / "pcbtext.txt", tmpl, fed, 1);

    PtyTerminal t(PtyTerminal::Options{RUXTINT_BINARY, dir.path(), source.Environment(), 80, 25});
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
    source.Open();
    EXPECT_EQ(t.WaitExit(), BreakExit);
    EXPECT_NE(t.Log().find(texts::BreakLine), std::string::npos);
    EXPECT_TRUE(t.ModesAfterExit().c_lflag & ICANON);
    EXPECT_TRUE(t.ModesAfterExit().c_lflag & ECHO);
    EXPECT_EQ(t.ModesAfterExit().c_iflag, t.ModesBefore().c_iflag);
    EXPECT_EQ(t.ModesAfterExit().c_oflag, t.ModesBefore().c_oflag);
    // Even after the last record: the new file waits for the external
    // files, and the break comes first.
    EXPECT_EQ(ReadFileBytes(dir / "pcbtext"), OldContent);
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
  std::filesystem::create_directory(dir / "sub.dir");
  WriteFileBytes(dir / "ro.txt", "read only");
  chmod((dir / "ro.txt").c_str(), 0444);
  const std::string longName(79 - 4, 'L');  // "sub\" and 75 letters: 79 characters
  WriteFileBytes(dir / ("sub/" + longName), "long");
  // The first 79 characters of a longer name must never stand for it.
  WriteFileBytes(dir / ("sub/NEW" + longName.substr(3)), "cut");
  const std::string mapped = "RUX_DRIVE_M=" + dir.path();
  const std::string missing = "RUX_DRIVE_N=" + dir.path() + "/missing";
  const std::string at = " (" + dir.path() + "/";

  struct Case {
    std::string name;
    bool create;         // create with "new", else open and read
    std::string output;  // what was read, or the report
    int exitCode;
    std::string hostFile;   // the file that must hold "new" after a create
    std::string errorLine;  // standard error, "@" for the scratch directory
  };
  const std::vector<Case> cases = {
      {"data.txt", false, "upper", 0, "", ""},  // two case matches: the first in byte order
      {"Data.txt", false, "mixed", 0, "", ""},  // an exact match wins
      {"data.txt", true, "", 0, "DATA.TXT", ""},
      {"m:\\DATA.txt", false, "upper", 0, "", ""},
      {"M:data.TXT", false, "upper", 0, "", ""},
      {"sub\\\\..\\\\data.txt", false, "upper", 0, "", ""},  // empty components
      {"sub\\" + longName, false, "long", 0, "", ""},
      {"sub\\" + longName + "X", false, Report(PathNotFound, FileOp::Open, 0), PathNotFound, "",
       "rux: sub\\" + longName + "X" + at + "sub/" + longName +
           "X): name longer than 79 characters\n"},
      {"sub\\n" + longName.substr(1), true, "", 0, "sub/n" + longName.substr(1), ""},
      {"sub\\NEW" + longName.substr(2), true, Report(PathNotFound, FileOp::Create, 0), PathNotFound,
       "",
       "rux: sub\\NEW" + longName.substr(2) + at + "sub/NEW" + longName.substr(2) +
           "): name longer than 79 characters\n"},
      {"...", false, Report(PathNotFound, FileOp::Open, 0), PathNotFound, "",
       "rux: ..." + at + "...): not a file name\n"},
      {"sub\\....\\x", true, Report(PathNotFound, FileOp::Create, 0), PathNotFound, "",
       "rux: sub\\....\\x" + at + "sub/..../x): not a file name\n"},
      {"n:\\x.txt", false, Report(PathNotFound, FileOp::Open, 0), PathNotFound, "",
       "rux: n:\\x.txt" + at + "missing/x.txt): No such file or directory\n"},
      {"n:x.txt", true, Report(PathNotFound, FileOp::Create, 0), PathNotFound, "",
       "rux: n:x.txt" + at + "missing/x.txt): no such directory\n"},
      {"q:\\no-such-rux-directory\\x", false, Report(PathNotFound, FileOp::Open, 0), PathNotFound,
       "",
       "rux: q:\\no-such-rux-directory\\x (/no-such-rux-directory/x): No such file or "
       "directory; RUX_DRIVE_Q is not set\n"},
      {"sub", false, Report(AccessDenied, FileOp::Open, 0), AccessDenied, "",
       "rux: sub" + at + "sub): a directory, not a file\n"},
      {"sub.", true, Report(AccessDenied, FileOp::Create, 0), AccessDenied, "",
       "rux: sub." + at + "sub): a directory is in the way\n"},
      {"RO.TXT", true, Report(AccessDenied, FileOp::Create, 0), AccessDenied, "",
       "rux: RO.TXT" + at + "ro.txt): read-only (no write permission)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (c.create ? " (create)" : " (open)"));
    const std::vector<std::string> before = dir.Entries();
    const std::vector<std::string> subBefore = TempDirEntries(dir / "sub");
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
    EXPECT_EQ(end.errors, c.errorLine);
    EXPECT_EQ(ReadFileBytes(dir / "DATA.TXT"), c.hostFile == "DATA.TXT" ? "new" : "upper");
    EXPECT_EQ(ReadFileBytes(dir / "Data.txt"), "mixed");
    EXPECT_EQ(ReadFileBytes(dir / "ro.txt"), "read only");
    if (c.hostFile.empty()) {
      EXPECT_EQ(dir.Entries(), before);
      EXPECT_EQ(TempDirEntries(dir / "sub"), subBefore);
      EXPECT_EQ(ReadFileBytes(dir / ("sub/NEW" + longName.substr(3))), "cut");
    } else {
      EXPECT_EQ(ReadFileBytes(dir / c.hostFile), "new");
      if (c.hostFile != "DATA.TXT") std::filesystem::remove(dir / c.hostFile);
    }
    WriteFileBytes(dir / "DATA.TXT", "upper");
  }
}

// ---------------------------------------------------------------------------
// Calls made to fail through the preloaded shim (tests/fault_shim.cc).

std::vector<std::string> ShimEnvironment(const TempDir& logs, std::vector<std::string> settings) {
  settings.push_back(std::string("LD_PRELOAD=") + FAULT_SHIM);
  settings.push_back("RUX_SHIM_LOG=" + logs / "shim.log");
  settings.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
  return settings;
}

// "C:" stands for the host root, so a host directory reads as a DOS path.
std::string DosPathOf(const std::string& hostPath) {
  std::string dos = "C:" + hostPath;
  std::replace(dos.begin(), dos.end(), '/', '\\');
  return dos;
}

std::string ReplaceAll(std::string text, char mark, const std::string& with) {
  for (std::size_t at = 0; (at = text.find(mark, at)) != std::string::npos; at += with.size()) {
    text.replace(at, 1, with);
  }
  return text;
}

TEST(FaultInjectionTest, InterruptedCallsAreTriedAgain) {
  const std::vector<std::string> interrupted = {"stat",  "lstat",  "opendir", "readdir", "mkostemp",
                                                "fsync", "fchmod", "rename",  "readlink"};
  for (const Converter& c : Converters()) {
    SCOPED_TRACE(c.binary);
    // Names in another case than their files, and a destination that is a
    // link: every call of the lookup and the replacement is made.
    const std::string link = std::string(1, c.destination[0]) + Folded(c.destination + 1);
    std::string expected;
    std::string complete;
    for (bool shim : {false, true}) {
      TempDir dir, logs;
      WriteFileBytes(dir / "Source.Dat", c.source);
      WriteFileBytes(dir / "Target", OldContent);
      std::filesystem::create_symlink("Target", dir / link);
      ProgramRun run = ConverterRun(c, dir, "source.dat");
      if (shim) {
        std::string list;
        for (const std::string& call : interrupted) list += (list.empty() ? "" : ",") + call;
        run.environment = ShimEnvironment(logs, {"RUX_SHIM_EINTR=" + list});
      }
      const RunResult r = RunProgram(run);
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(r.errors, "");
      // ruxd keeps the old listing, the link's target, beside the link.
      std::vector<std::string> entries = {"Source.Dat", "Target", link};
      if (c.binary == std::string(RUXD_BINARY)) {
        entries.push_back("PCBTEXT.BAK");
        EXPECT_EQ(ReadFileBytes(dir / "PCBTEXT.BAK"), OldContent);
      }
      std::sort(entries.begin(), entries.end());
      EXPECT_EQ(dir.Entries(), entries);
      EXPECT_TRUE(std::filesystem::is_symlink(dir / link));
      if (!shim) {
        expected = r.output;
        complete = ReadFileBytes(dir / "Target");
        EXPECT_NE(complete, OldContent);
        continue;
      }
      EXPECT_EQ(r.output, expected);
      EXPECT_EQ(ReadFileBytes(dir / "Target"), complete);
      const std::string log = ReadFileBytes(logs / "shim.log");
      for (const std::string& call : interrupted) {
        EXPECT_NE(log.find(call + " " + std::to_string(EINTR) + "\n"), std::string::npos)
            << call << " was never interrupted:\n"
            << log;
      }
    }
  }
}

// A lookup that cannot be completed stops the run before anything is
// written; it never sends the search on along PATH. "@" stands for the
// scratch directory, "#" for its DOS path.
struct LookupFailureCase {
  const char* what;
  const char* binary;
  std::string argument;
  std::vector<std::string> filesInWork;  // besides SOURCE
  std::vector<std::string> shim;         // RUX_SHIM_... settings
  std::string pathList;
  int exitCode;
  std::string lastOutputLine;
  std::string errorLine;
};

TEST(FaultInjectionTest, LookupThatCannotBeCompletedStopsTheRun) {
  const std::vector<LookupFailureCase> cases = {
      {"reading the directory fails while the source is matched ignoring case",
       RUXC_BINARY,
       "listing.txt",
       {"Listing.Txt"},
       {"RUX_SHIM_FAIL=readdir:5"},
       "#\\BIN",
       162,
       "Runtime error 162 at 0001:0000.",
       "ruxc: listing.txt (@/WORK/listing.txt): @/WORK: Input/output error\n"},
      {"opening the directory fails while the destination is matched ignoring case",
       RUXD_BINARY,
       "SOURCE",
       {"Pcbtext.txt"},
       {"RUX_SHIM_FAIL=opendir:13"},
       "#\\BIN",
       5,
       "Runtime error 005 at 0002:0000.",
       "ruxd: PCBTEXT.TXT (@/WORK/PCBTEXT.TXT): @/WORK: Permission denied\n"},
      {"the source cannot be examined",
       RUXC_BINARY,
       "listing.txt",
       {"listing.txt"},
       {"RUX_SHIM_FAIL=stat:5", "RUX_SHIM_PATH=listing.txt"},
       "#\\BIN",
       162,
       "Runtime error 162 at 0001:0000.",
       "ruxc: listing.txt (@/WORK/listing.txt): Input/output error\n"},
      {"an unreadable PATH entry before a hit",
       RUXC_BINARY,
       "list.txt",
       {},
       {"RUX_SHIM_FAIL=opendir:13", "RUX_SHIM_PATH=LOCKED"},
       "#\\LOCKED;#\\BIN",
       5,
       "Runtime error 005 at 0001:0000.",
       "ruxc: #\\LOCKED\\list.txt (@/LOCKED/list.txt): @/LOCKED: Permission denied; "
       "RUX_DRIVE_C is not set\n"},
      {"an unreadable PATH entry and no hit",
       RUXC_BINARY,
       "other.txt",
       {},
       {"RUX_SHIM_FAIL=opendir:13", "RUX_SHIM_PATH=LOCKED"},
       "#\\LOCKED;#\\BIN",
       2,
       "Error: other.txt not found on disk, aborting...",
       "ruxc: other.txt (@/WORK/other.txt): not found (not on PATH either); "
       "#\\LOCKED\\other.txt could not be searched: @/LOCKED: Permission denied\n"},
  };
  for (const LookupFailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir, logs;
    for (const char* sub : {"WORK", "BIN", "LOCKED"}) std::filesystem::create_directory(dir / sub);
    const std::string work = dir / "WORK";
    WriteFileBytes(work + "/SOURCE", RecordFile());
    for (const std::string& name : c.filesInWork)
      WriteFileBytes(work + "/" + name, Listing("real"));
    // Along PATH, a file of the same name that must not be taken instead.
    WriteFileBytes(dir / "BIN/listing.txt", Listing("wrong"));
    WriteFileBytes(dir / "BIN/list.txt", Listing("wrong"));
    const std::vector<std::string> before = TempDirEntries(work);
    ProgramRun run;
    run.binary = c.binary;
    run.arguments = {c.argument};
    run.directory = work;
    std::vector<std::string> settings = c.shim;
    settings.push_back("PATH=" + ReplaceAll(c.pathList, '#', DosPathOf(dir.path())));
    run.environment = ShimEnvironment(logs, settings);
    const RunResult r = RunProgram(run);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_TRUE(EndsWith(r.output, c.lastOutputLine + CrLf)) << r.output;
    EXPECT_EQ(r.output.find("Pass 1"), std::string::npos);
    EXPECT_EQ(r.errors,
              ReplaceAll(ReplaceAll(c.errorLine, '#', DosPathOf(dir.path())), '@', dir.path()));
    EXPECT_EQ(TempDirEntries(work), before);
    for (const std::string& name : c.filesInWork) {
      EXPECT_EQ(ReadFileBytes(work + "/" + name), Listing("real"));
    }
  }
}

}  // namespace
}  // namespace rux::test
