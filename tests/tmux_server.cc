/*
 * Runs the tmux client as a child process once per request and collects what it prints. Requests
 * pass through Run, which finds the server by the socket name made in the constructor; a session
 * has to be started through Run before the pane can be read or typed into. Cells hands the
 * captured escape sequences to ParseCapture, which keeps one pen of colours and attributes while
 * it turns the text into cells. WaitFor polls, because a pane changes some time after keys are
 * sent.
 */
#include "tests/tmux_server.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace rux::test {

namespace {

constexpr const char* TmuxBinary = "/usr/bin/tmux";
constexpr auto PollInterval = std::chrono::milliseconds(10);
constexpr int PaneColumns = 80;
constexpr int FirstBrightFg = 90;
constexpr int FirstBrightBg = 100;

// The pointers borrow the strings' own buffers, so `strings` must outlive them unchanged. The null
// at the end is what posix_spawn takes as the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Appends the character that starts at `text[at]` and returns its length.
std::size_t DecodeUtf8(const std::string& text, std::size_t at, char32_t& out) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // A character cut off by the end of the text becomes "?" and uses up one byte, so the caller's
  // loop still moves on.
  if (at + length > text.size()) {
    out = U'?';
    return 1;
  }
  // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and
  // 4. The bytes E2 95 90 give 0x2, then 0x95, then 0x2550.
  char32_t ch = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i)
    ch = (ch << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  out = ch;
  return length;
}

void ApplySgr(const std::string& parameters, PaneCell& pen) {
  std::vector<int> codes;
  std::string number;
  // The added ";" flushes the last number. An empty parameter counts as 0, so a bare "ESC[m"
  // resets the pen.
  for (const char c : parameters + ";") {
    if (c == ';' || c == ':') {
      codes.push_back(number.empty() ? 0 : std::stoi(number));
      number.clear();
    } else {
      number.push_back(c);
    }
  }
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == 0) {
      pen = PaneCell{};
    } else if (code == 1) {
      pen.bold = true;
    } else if (code == 22) {
      pen.bold = false;
    } else if (code == 5) {
      pen.blink = true;
    } else if (code == 25) {
      pen.blink = false;
    } else if (code >= 30 && code <= 37) {
      pen.fg = code - 30;
    } else if (code >= 40 && code <= 47) {
      pen.bg = code - 40;
    } else if (code >= FirstBrightFg && code <= FirstBrightFg + 7) {
      // Bright colours follow the eight normal ones: code 91 gives palette index 9.
      pen.fg = code - FirstBrightFg + 8;
    } else if (code >= FirstBrightBg && code <= FirstBrightBg + 7) {
      pen.bg = code - FirstBrightBg + 8;
    } else if (code == 39) {
      pen.fg = -1;
    } else if (code == 49) {
      pen.bg = -1;
    } else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      (code == 38 ? pen.fg : pen.bg) = codes[i + 2];
      // Steps over the two operands, or the 5 in "38;5;196" would be read again as blink.
      i += 2;
    }
  }
}

}  // namespace

std::vector<std::vector<PaneCell>> ParseCapture(const std::string& capture, int columns) {
  std::vector<std::vector<PaneCell>> rows;
  std::istringstream in(capture);
  // The pen lives outside the row loop: a colour set in one row holds in the next until a sequence
  // changes it.
  PaneCell pen;
  for (std::string line; std::getline(in, line);) {
    std::vector<PaneCell> row;
    for (std::size_t at = 0; at < line.size();) {
      if (line[at] == '\x1b' && at + 1 < line.size() && line[at + 1] == '[') {
        // Looks for the final byte of the sequence, 0x40 to 0x7E. Sequences that end in anything
        // but "m" are dropped, and one without an end takes the rest of the line with it.
        std::size_t end = at + 2;
        while (end < line.size() && (line[end] < 0x40 || line[end] > 0x7E)) ++end;
        if (end < line.size() && line[end] == 'm') ApplySgr(line.substr(at + 2, end - at - 2), pen);
        at = end + 1;
        continue;
      }
      PaneCell cell = pen;
      at += DecodeUtf8(line, at, cell.glyph);
      row.push_back(cell);
    }
    // A blank at the end of a row that the capture left out has the pen's
    // background as it stood there.
    while (static_cast<int>(row.size()) < columns) {
      PaneCell blank;
      blank.bg = pen.bg;
      row.push_back(blank);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

TmuxServer::TmuxServer(std::vector<std::string> environment)
    : environment_(std::move(environment)) {
  static std::atomic<int> serial{0};
  // The process id keeps parallel test processes apart, the serial the servers within one process,
  // and the clock a process id that is used again.
  socket_ = "rux-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + "-" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

TmuxServer::~TmuxServer() {
  Run({"kill-server"});
  // tmux leaves its socket behind when the server ends. Without TMUX_TMPDIR
  // in the environment it lives here.
  unlink(("/tmp/tmux-" + std::to_string(getuid()) + "/" + socket_).c_str());
}

TmuxServer::Result TmuxServer::Run(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {TmuxBinary, "-L", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = environment_;
  int out[2], err[2];
  // Close-on-exec keeps the pipe ends themselves out of the child; the copies that dup2 makes on
  // descriptors 1 and 2 do not carry the flag and stay open.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  pid_t pid = -1;
  // The temporary pointer vectors live until the end of this full expression, which is long enough
  // for the call.
  const int spawned = posix_spawn(&pid, TmuxBinary, &actions, nullptr, Pointers(argv).data(),
                                  Pointers(envp).data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its write ends, or the reads below would never see the end of the
  // streams.
  close(out[1]);
  close(err[1]);
  Result result;
  if (spawned != 0) {
    close(out[0]);
    close(err[0]);
    result.errors = "cannot start tmux";
    return result;
  }
  // Both pipes are watched together: reading one to its end first could block for good once the
  // child had filled the other.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.output, &result.errors};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // poll skips a negative descriptor and leaves its revents 0. A hang-up without data does
      // come through here, and read then returns 0.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

std::vector<std::string> TmuxServer::Rows() {
  std::vector<std::string> rows;
  std::istringstream in(Run({"capture-pane", "-p", "-N"}).output);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

std::vector<std::vector<PaneCell>> TmuxServer::Cells() {
  // Rows are filled up to 80 cells but not cut, so the pane is expected to be 80 columns wide.
  return ParseCapture(Run({"capture-pane", "-p", "-e", "-N"}).output, PaneColumns);
}

std::string TmuxServer::Display(const std::string& format) {
  std::string value = Run({"display-message", "-p", format}).output;
  if (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// With -l the text is typed as it stands: "Enter" arrives as five letters, whereas SendKey presses
// the key of that name.
void TmuxServer::SendText(const std::string& text) { Run({"send-keys", "-l", text}); }

void TmuxServer::SendKey(const std::string& keyName) { Run({"send-keys", keyName}); }

bool TmuxServer::WaitFor(const std::function<bool()>& predicate,
                         std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Asked before the clock is read, so the predicate runs at least once, even with a timeout of
    // 0, and once more after the last sleep.
    if (predicate()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(PollInterval);
  }
}

}  // namespace rux::test
