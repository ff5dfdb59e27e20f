/*
 * Feeds a buffer to WriteFile in chunks that fit a DWORD.
 */
#include "platform/handle_write-win32.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace rux {

unsigned long WriteAllToHandle(void* handle, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, INT_MAX));
    DWORD written = 0;
    if (!WriteFile(handle, bytes, chunk, &written, nullptr)) return GetLastError();
    // A success that wrote nothing would leave size unchanged and loop forever.
    if (written == 0) return ERROR_HANDLE_DISK_FULL;
    bytes += written;
    size -= written;
  }
  return 0;
}

}  // namespace rux
