// Searches of the input buffer that look at many bytes at a time: the end of
// a run of blanks and the end of a line. Both stop at byte 26 too, which ends
// the input wherever it stands.
#pragma once

namespace kvadrat {

inline constexpr unsigned char kEndOfFileMark = 26;  // Ctrl+Z
inline constexpr unsigned char kLineFeed = 10;
inline constexpr unsigned char kLastBlank = 32;

// The first byte in [begin, end) that is not a blank (above 32) or is byte
// 26; end if there is none.
const char* FindBlankEnd(const char* begin, const char* end);

// The first LF or byte 26 in [begin, end); end if there is none.
const char* FindLineEnd(const char* begin, const char* end);

}  // namespace kvadrat
