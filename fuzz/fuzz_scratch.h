#pragma once

// A scratch directory for one fuzzing process, under $TMPDIR (or /tmp) and
// removed when the process ends normally.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace rux::fuzz {

inline const std::string& ScratchDirectory() {
  // Never destroyed: the exit handler that removes the directory needs it.
  static const std::string* path = [] {
    const char* base = getenv("TMPDIR");
    auto* made = new std::string(std::string(base && *base ? base : "/tmp") + "/rux-fuzz-XXXXXX");
    if (mkdtemp(made->data()) == nullptr) abort();
    atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchDirectory(), ignored);
    });
    return made;
  }();
  return *path;
}

}  // namespace rux::fuzz
