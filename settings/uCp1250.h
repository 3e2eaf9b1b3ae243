#pragma once
// Conversion between UTF-8 text and the bytes of the windows-1250 code page.
//
// All 256 bytes decode: the five bytes the code page leaves undefined (0x81, 0x83,
// 0x88, 0x90, 0x98) stand for the control characters of the same number, and those
// characters encode back to them, so bytes -> text -> bytes gives the bytes back.

#include <optional>
#include <string>
#include <string_view>

namespace cp1250 {

// The windows-1250 bytes of a UTF-8 text, or nothing when the text holds a character
// the code page lacks (or is not valid UTF-8).
std::optional<std::string> FromUtf8(std::string_view utf8);

// The UTF-8 text of windows-1250 bytes.
std::string ToUtf8(std::string_view bytes);

} // namespace cp1250
