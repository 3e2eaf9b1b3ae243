#pragma once
// The one reading of a decimal integer written as text, shared by data.xml, the settings
// and the import list.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// text without the blanks (spaces, tabs) around it.
std::string_view TrimBlanks(std::string_view text);

// A decimal 32-bit integer: blanks (spaces, tabs) around it are ignored, one optional
// sign ("+" or "-") comes right before the digits. Nothing for any other text, an empty
// one or a number out of range.
std::optional<std::int32_t> TextToInteger(std::string_view text);

// TextToInteger, with `fallback` for a text that is not such an integer.
inline std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback)
{
    return TextToInteger(text).value_or(fallback);
}

// The same reading for a 64-bit integer (times in seconds).
std::optional<std::int64_t> TextToInteger64(std::string_view text);

inline std::int64_t StrToInt64Def(std::string_view text, std::int64_t fallback)
{
    return TextToInteger64(text).value_or(fallback);
}
