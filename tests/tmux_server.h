#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace rux::test {

// One cell of a tmux pane as `capture-pane -e` describes it.
struct PaneCell {
  char32_t glyph = U' ';
  int fg = -1;  // palette index, -1 for the default colour
  int bg = -1;
  bool bold = false;
  bool blink = false;
};

// A tmux server of the test's own, on its own socket, with a clean
// environment; killed when the object goes, also when a test fails.
class TmuxServer {
 public:
  // `environment` ("NAME=value", without TMUX_TMPDIR) is all the server and
  // its panes inherit.
  explicit TmuxServer(std::vector<std::string> environment);
  ~TmuxServer();
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  // Runs `tmux -L <socket> -f /dev/null` with `arguments`; the result is
  // what it wrote to standard output, and `ok` whether it exited with 0.
  struct Result {
    bool ok = false;
    std::string output;
    std::string errors;
  };
  Result Run(const std::vector<std::string>& arguments);

  // The pane's text, one string per row (trailing blanks kept), and its cells.
  std::vector<std::string> Rows();
  std::vector<std::vector<PaneCell>> Cells();
  // A pane variable such as "#{cursor_x}", expanded by tmux.
  std::string Display(const std::string& format);

  void SendText(const std::string& text);
  void SendKey(const std::string& keyName);

  // Polls `predicate` until it holds or `timeout` passes.
  static bool WaitFor(const std::function<bool()>& predicate,
                      std::chrono::milliseconds timeout = std::chrono::seconds(20));

 private:
  std::vector<std::string> environment_;
  std::string socket_;
};

// Parses what `capture-pane -p -e` prints into cells of `columns` each.
std::vector<std::vector<PaneCell>> ParseCapture(const std::string& capture, int columns);

}  // namespace rux::test
