#pragma once

#include <string>
#include <string_view>

namespace rux {

// Texts from outside (names, option values, host paths, TERM and other
// environment values) on their way to a terminal. A control byte in one
// could move the cursor, set the title or the clipboard, or forge a line,
// so every such byte is written visibly.

enum class EscapeStyle {
  // Each control byte, and each C1 character, becomes "?": for the fixed
  // "Error: NAME ..." lines on standard output.
  Masked,
  // The whole text in the shell's $'...' form, in the style of GNU ls's
  // shell-escape quoting: \e, \a, \b, \t, \n, \v, \f, \r, and \NNN (octal)
  // for the other control bytes; ' and \ inside it as \' and \\. Bash reads
  // it back as the very bytes.
  Shell,
};

// What counts as a control byte besides those below 32 and 127: in UTF-8,
// the bytes of an invalid sequence and the C1 characters U+0080 to U+009F;
// in an 8-bit character set, the bytes 128 to 159.
enum class CharacterSet { Utf8, EightBit };

// `text` as it may be shown. A text without control bytes comes back byte
// for byte, unquoted.
std::string Escaped(std::string_view text, EscapeStyle style, CharacterSet set);

// The character set of the locale that the environment names (LC_ALL,
// LC_CTYPE, LANG), read once. The program's own locale is left as it is.
CharacterSet LocaleCharacterSet();

// Escaped in the locale's character set.
std::string Escaped(std::string_view text, EscapeStyle style);

// A value for a standard-error line: in double quotes, or in the Shell form
// alone when it holds a control byte.
std::string QuotedValue(std::string_view text);

}  // namespace rux
