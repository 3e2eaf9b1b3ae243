#include "store/uCp1250Codec.h"

#include <libxml/encoding.h>

#include <array>
#include <mutex>

namespace cp1250 {
namespace {

// Characters of the bytes 0x80..0xFF; 0 where the code page defines none.
constexpr std::array<char16_t, 128> UpperHalf = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 0x88
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // 0xF8
};

// The upper-half byte of every BMP character, 0 where there is none.
constexpr std::array<unsigned char, 0x10000> reverseTable()
{
    std::array<unsigned char, 0x10000> table{};
    for (unsigned i = 0; i < UpperHalf.size(); ++i)
        if (UpperHalf[i] != 0)
            table[UpperHalf[i]] = static_cast<unsigned char>(0x80 + i);
    return table;
}

constexpr std::array<unsigned char, 0x10000> ByteOfBmpCharacter = reverseTable();

unsigned char* putUtf8(unsigned char* out, char16_t character)
{
    if (character < 0x800) {
        *out++ = static_cast<unsigned char>(0xC0 | (character >> 6));
    } else {
        *out++ = static_cast<unsigned char>(0xE0 | (character >> 12));
        *out++ = static_cast<unsigned char>(0x80 | ((character >> 6) & 0x3F));
    }
    *out++ = static_cast<unsigned char>(0x80 | (character & 0x3F));
    return out;
}

// The length of the UTF-8 sequence a lead byte opens; 0 for a byte that opens none.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return lead < 0xF8 ? 4 : 0;
}

// False for an overlong sequence, which stands for no character.
bool isShortestForm(char32_t character, int length)
{
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return character >= Smallest[length];
}

int finish(int* outlen, int* inlen, const unsigned char* out, const unsigned char* outStart,
           const unsigned char* in, const unsigned char* inStart, int result)
{
    *outlen = static_cast<int>(out - outStart);
    *inlen = static_cast<int>(in - inStart);
    return result;
}

} // namespace

char32_t CharacterOfByte(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    const char16_t character = UpperHalf[byte - 0x80];
    return character != 0 ? character : byte;
}

int ByteOfCharacter(char32_t character)
{
    if (character < 0x80)
        return static_cast<int>(character);
    if (character > 0xFFFF || ByteOfBmpCharacter[character] == 0)
        return -1;
    return ByteOfBmpCharacter[character];
}

int ToUtf8Chunk(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    if (!out || !outlen || !in || !inlen)
        return -1;
    unsigned char* const outStart = out;
    unsigned char* const outEnd = out + *outlen;
    const unsigned char* const inStart = in;
    const unsigned char* const inEnd = in + *inlen;
    // Three bytes of room at most per byte.
    while (in < inEnd && outEnd - out >= 3) {
        if (*in < 0x80) {
            *out++ = *in++;
            continue;
        }
        out = putUtf8(out, static_cast<char16_t>(CharacterOfByte(*in)));
        ++in;
    }
    return finish(outlen, inlen, out, outStart, in, inStart, static_cast<int>(out - outStart));
}

int FromUtf8Chunk(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    if (!in) { // libxml2's request for an opening sequence: there is none
        *outlen = 0;
        *inlen = 0;
        return 0;
    }
    unsigned char* const outStart = out;
    unsigned char* const outEnd = out + *outlen;
    const unsigned char* const inStart = in;
    const unsigned char* const inEnd = in + *inlen;
    while (in < inEnd && out < outEnd) {
        const int length = sequenceLength(*in);
        if (length == 0)
            return finish(outlen, inlen, out, outStart, in, inStart, -2);
        if (inEnd - in < length)
            return finish(outlen, inlen, out, outStart, in, inStart, -3);
        char32_t character = length == 1 ? *in : *in & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            if ((in[i] & 0xC0) != 0x80)
                return finish(outlen, inlen, out, outStart, in, inStart, -2);
            character = (character << 6) | (in[i] & 0x3F);
        }
        const int byte = isShortestForm(character, length) ? ByteOfCharacter(character) : -1;
        if (byte < 0)
            return finish(outlen, inlen, out, outStart, in, inStart, -2);
        *out++ = static_cast<unsigned char>(byte);
        in += length;
    }
    return finish(outlen, inlen, out, outStart, in, inStart, static_cast<int>(out - outStart));
}

void RegisterXmlEncoding()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        // Registered under its upper-case name, which lookups of any letter case find.
        xmlNewCharEncodingHandler("WINDOWS-1250", ToUtf8Chunk, FromUtf8Chunk);
        for (const char* alias : {"CP1250", "WINDOWS1250", "X-CP1250", "MS-EE"})
            xmlAddEncodingAlias("WINDOWS-1250", alias);
    });
}

} // namespace cp1250
