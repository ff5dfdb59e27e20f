#include "platform/locale_charset.h"

#include <windows.h>

namespace rux {

namespace {

// The console's output code page, which decides how the bytes we write are
// shown; without a console, the active code page of the process.
bool CodePageIsUtf8() {
  const UINT console = GetConsoleOutputCP();
  return (console != 0 ? console : GetACP()) == CP_UTF8;
}

}  // namespace

// Windows has no locale that names the terminal's character set: both are
// the code page.
bool LocaleIsUtf8() { return CodePageIsUtf8(); }

bool EnvironmentLocaleIsUtf8() { return CodePageIsUtf8(); }

bool HostNamesAreUtf8() { return true; }

}  // namespace rux
