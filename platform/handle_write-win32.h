#pragma once

#include <cstddef>

namespace rux {

// Writes all of `size` bytes to `handle` (a HANDLE), as many WriteFile
// calls as it takes. Returns 0, or the Windows error of the write that
// failed (ERROR_HANDLE_DISK_FULL for one that took nothing).
unsigned long WriteAllToHandle(void* handle, const unsigned char* bytes, std::size_t size);

}  // namespace rux
