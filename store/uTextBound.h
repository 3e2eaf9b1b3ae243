#pragma once
// Bounds on texts that enter the store from outside.

#include <cstddef>
#include <string>
#include <string_view>

// The largest text (title, link, description) that one feed item or channel brings in.
inline constexpr std::size_t MaxFeedTextBytes = std::size_t{1} << 20;

// `text` cut to at most maxBytes bytes, never inside a UTF-8 encoded character.
std::string CutAtCharacterBoundary(std::string_view text, std::size_t maxBytes);

// A feed's text as the store keeps it: cut to MaxFeedTextBytes.
inline std::string BoundedFeedText(std::string_view text)
{
    return CutAtCharacterBoundary(text, MaxFeedTextBytes);
}
