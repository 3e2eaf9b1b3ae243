#include "store/uTextBound.h"

namespace {

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

} // namespace

std::string CutAtCharacterBoundary(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    std::size_t end = maxBytes;
    // A character is at most four bytes long: step back over at most three that continue one.
    for (int step = 0; step < 3 && end > 0 && isContinuationByte(text[end]); ++step)
        --end;
    return std::string(text.substr(0, end));
}
