/*
 * Detects a byte order mark from the first two or three bytes of a document and returns the text
 * after it, so the decoders can parse what follows.
 */
#include "decode/dmDecoder.h"

TByteOrderMark DetectByteOrderMark(std::string_view text)
{
    if (text.size() < 2)
        return TByteOrderMark::None;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned word = byte(0) | (byte(1) << 8u); // little-endian 16-bit word
    if ((word == 0xBBEF || word == 0xEFBB) && text.size() >= 3 && byte(2) == 0xBF)
        return TByteOrderMark::Utf8;
    // Bytes FF FE read as a little-endian word give 0xFEFF, so this value means the text is
    // little-endian UTF-16.
    if (word == 0xFEFF)
        return TByteOrderMark::Utf16LittleEndian;
    if (word == 0xFFFE)
        return TByteOrderMark::Utf16BigEndian;
    return TByteOrderMark::None;
}

std::string_view StripByteOrderMark(std::string_view text)
{
    switch (DetectByteOrderMark(text)) {
    case TByteOrderMark::Utf8: return text.substr(3);
    case TByteOrderMark::Utf16LittleEndian:
    case TByteOrderMark::Utf16BigEndian: return text.substr(2);
    case TByteOrderMark::None: break;
    }
    return text;
}
