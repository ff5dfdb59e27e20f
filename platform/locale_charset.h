#pragma once

namespace rux {

// Whether the character set of the locale in force (after setlocale) is
// UTF-8, so that code page 437 glyphs can be sent as Unicode and typed
// characters arrive as UTF-8.
bool LocaleIsUtf8();

}  // namespace rux
