#include "store/uInteger.h"

#include <charconv>

std::string_view TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

namespace {

template <typename TInteger>
std::optional<TInteger> readInteger(std::string_view text)
{
    text = TrimBlanks(text);
    // from_chars takes a minus sign but no plus; a sign after the plus is not a number.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    TInteger value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::int32_t> TextToInteger(std::string_view text)
{
    return readInteger<std::int32_t>(text);
}

std::optional<std::int64_t> TextToInteger64(std::string_view text)
{
    return readInteger<std::int64_t>(text);
}
