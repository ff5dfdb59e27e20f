#include "platform/standard_streams.h"

#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <windows.h>

#include "platform/handle_write-win32.h"
#include "platform/windows_error-win32.h"

namespace rux {

namespace {

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

}  // namespace

// A stream in text mode writes CR LF for each LF and ends reading at a
// Ctrl-Z: the programs' bytes go through as they are.
void UseBinaryStreams() {
  for (int fd : {StandardInput, StandardOutput, StandardError}) _setmode(fd, _O_BINARY);
  _fmode = _O_BINARY;
}

// A console, not just any character device: NUL is one too.
bool IsTerminal(int fd) {
  DWORD mode = 0;
  return GetConsoleMode(HandleOf(fd), &mode) != 0;
}

WindowSize TerminalWindowSize(int fd) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(HandleOf(fd), &info)) return {};
  return {info.srWindow.Right - info.srWindow.Left + 1,
          info.srWindow.Bottom - info.srWindow.Top + 1};
}

int WriteAllOf(int fd, std::string_view bytes) {
  const DWORD code = WriteAllToHandle(
      HandleOf(fd), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return code == 0 ? 0 : ErrnoFor(code);
}

}  // namespace rux
