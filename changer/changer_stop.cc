#include "changer/changer_stop.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "common/run_error.h"
#include "platform/host_file.h"

namespace rux {

void StopChanger(std::string_view line, int exitCode) {
  RunBeforeStop();
  DiscardPendingTemporary();
  const std::string text = std::string(line) + "\r\n";
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // nowhere left to report to
    done += static_cast<std::size_t>(n);
  }
  std::_Exit(exitCode);
}

}  // namespace rux
