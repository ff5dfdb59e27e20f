#pragma once

#include <cstddef>

namespace rux {

inline constexpr std::size_t RecordCount = 748;  // records in a record file
inline constexpr std::size_t TextWidth = 79;     // text bytes in a record
inline constexpr std::size_t HeaderLines = 11;   // lines of a listing header
inline constexpr std::size_t RecordSize = 1 + TextWidth;
inline constexpr std::size_t RecordFileSize = RecordCount * RecordSize;  // 59,840

inline constexpr unsigned char AttributeByte = '0';  // written into every record
inline constexpr unsigned char CR = 13;
inline constexpr unsigned char LF = 10;
inline constexpr unsigned char CtrlZ = 26;

// Texts hold at most this many characters unless a caller says otherwise.
inline constexpr std::size_t TextCapacity = 255;

}  // namespace rux
