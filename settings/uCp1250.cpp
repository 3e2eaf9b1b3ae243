#include "settings/uCp1250.h"

#include "store/uCp1250Codec.h"

namespace cp1250 {
namespace {

bool isUndefinedByte(unsigned char byte)
{
    return byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98;
}

void appendUtf8(std::string& text, char32_t character)
{
    if (character < 0x80) {
        text += static_cast<char>(character);
        return;
    }
    if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
    } else {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    }
    text += static_cast<char>(0x80 | (character & 0x3F));
}

} // namespace

std::optional<std::string> FromUtf8(std::string_view utf8)
{
    std::string bytes(utf8.size(), '\0'); // never more bytes than UTF-8 bytes
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t inLeft = utf8.size();
    while (inLeft > 0) {
        int inLength = static_cast<int>(inLeft);
        int outLength = static_cast<int>(inLeft);
        const int result = FromUtf8Chunk(out, &outLength, in, &inLength);
        out += outLength;
        in += inLength;
        inLeft -= static_cast<size_t>(inLength);
        if (result >= 0)
            continue;
        // U+0081 and its kind stand for the undefined bytes (see ToUtf8); the table lacks
        // them only so that data.xml holds them as character references.
        if (result != -2 || inLeft < 2 || in[0] != 0xC2 || !isUndefinedByte(in[1]))
            return std::nullopt;
        *out++ = in[1];
        in += 2;
        inLeft -= 2;
    }
    bytes.resize(static_cast<size_t>(out - reinterpret_cast<unsigned char*>(bytes.data())));
    return bytes;
}

std::string ToUtf8(std::string_view bytes)
{
    std::string utf8;
    utf8.reserve(bytes.size());
    for (const char c : bytes)
        appendUtf8(utf8, CharacterOfByte(static_cast<unsigned char>(c)));
    return utf8;
}

} // namespace cp1250
