#pragma once

namespace rux {

// Whether the character set of the locale in force (after setlocale) is
// UTF-8, so that code page 437 glyphs can be sent as Unicode and typed
// characters arrive as UTF-8.
bool LocaleIsUtf8();

// The same for the locale that the environment names (LC_ALL, LC_CTYPE,
// LANG), whatever locale is in force: what the user's terminal expects, also
// in a program that stays in the "C" locale. The locale in force is left as
// it is.
bool EnvironmentLocaleIsUtf8();

// Whether a file name is UTF-8 in the programs' strings: on POSIX when the
// locale in force is UTF-8 (a name is its bytes there), on Windows always,
// since every name crosses into the system as UTF-16 from UTF-8.
bool HostNamesAreUtf8();

// On Windows both say whether the console's output code page (without a
// console, the process's active code page) is UTF-8 (65001).

}  // namespace rux
