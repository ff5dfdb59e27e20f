#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rux {

// The seam between our UTF-8 texts and the UTF-16 of the Windows calls.

// The UTF-16 form of `text`, or nothing when it is not valid UTF-8 (a name
// in such bytes names no file on Windows).
std::optional<std::wstring> WideFromUtf8(std::string_view text);

// The UTF-8 form of `text`; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

}  // namespace rux
