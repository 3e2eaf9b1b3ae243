/*
 * Decodes base64 by collecting six bits for each alphabet character and emitting a byte whenever
 * eight or more bits are held. A table built at compile time maps every byte value to its digit or
 * to not-in-alphabet.
 */
#include "decode/uBase64.h"

#include <array>

namespace {

constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> makeDigitTable()
{
    std::array<int, 256> table{};
    table.fill(kNotInAlphabet);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    return table;
}

constexpr std::array<int, 256> kDigits = makeDigitTable();

} // namespace

std::string DecodeBase64Leniently(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    unsigned bits = 0;
    int bitCount = 0;
    for (const char c : text) {
        const int digit = kDigits[static_cast<unsigned char>(c)];
        if (digit == kNotInAlphabet)
            continue;
        // For example, digits 16 then 20 give bits 1044 and a count of 12. A byte of 1044 >> 4 =
        // 65 is emitted, and 4 bits remain.
        bits = (bits << 6u) | static_cast<unsigned>(digit);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes += static_cast<char>((bits >> static_cast<unsigned>(bitCount)) & 0xFFu);
            // Masking keeps at most 7 bits between characters, so `bits` never grows past 13 bits.
            bits &= (1u << static_cast<unsigned>(bitCount)) - 1u;
        }
    }
    return bytes;
}
