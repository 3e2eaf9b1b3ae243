#include "CliJson.h"

#include <array>

namespace cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool isContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence that starts `text` with a byte of 0x80 or more; 0
// when there is none.
size_t validSequenceLength(std::string_view text)
{
    const auto byte = [text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0; // below it the form is overlong
    if (lead < 0xC2 || lead > 0xF4)
        return 0;
    if (lead < 0xE0) {
        length = 2, code = lead & 0x1Fu, smallest = 0x80;
    } else if (lead < 0xF0) {
        length = 3, code = lead & 0x0Fu, smallest = 0x800;
    } else {
        length = 4, code = lead & 0x07u, smallest = 0x10000;
    }
    if (text.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if (!isContinuationByte(byte(i)))
            return 0;
        code = (code << 6u) | (byte(i) & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < smallest || surrogate || code > 0x10FFFF ? 0 : length;
}

// What a byte asks of the writer.
enum class TByteKind : unsigned char { Plain, Escaped, NonAscii };

constexpr std::array<TByteKind, 256> makeByteKinds()
{
    std::array<TByteKind, 256> kinds{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (byte < 0x20 || byte == '"' || byte == '\\')
            kinds[byte] = TByteKind::Escaped;
        else if (byte >= 0x80)
            kinds[byte] = TByteKind::NonAscii;
        else
            kinds[byte] = TByteKind::Plain;
    }
    return kinds;
}

constexpr std::array<TByteKind, 256> kByteKinds = makeByteKinds();

TByteKind kindOf(char c)
{
    return kByteKinds[static_cast<unsigned char>(c)];
}

void appendEscaped(std::string& out, unsigned char byte)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    out += '\\';
    switch (byte) {
    case '"': out += '"'; break;
    case '\\': out += '\\'; break;
    case '\b': out += 'b'; break;
    case '\f': out += 'f'; break;
    case '\n': out += 'n'; break;
    case '\r': out += 'r'; break;
    case '\t': out += 't'; break;
    default:
        out += "u00";
        out += hexDigits[byte >> 4u];
        out += hexDigits[byte & 0x0Fu];
        break;
    }
}

// Where the run of bytes from `start` that are written as they are ends: printable ASCII
// and valid UTF-8 sequences.
size_t endOfVerbatimRun(std::string_view text, size_t start)
{
    size_t end = start;
    while (end < text.size()) {
        const TByteKind kind = kindOf(text[end]);
        if (kind == TByteKind::Plain) {
            ++end;
        } else if (kind == TByteKind::NonAscii) {
            const size_t length = validSequenceLength(text.substr(end));
            if (!length)
                break;
            end += length;
        } else {
            break;
        }
    }
    return end;
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text)
{
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        const size_t end = endOfVerbatimRun(text, i);
        out.append(text.data() + i, end - i);
        i = end;
        if (i == text.size())
            break;
        if (kindOf(text[i]) == TByteKind::Escaped)
            appendEscaped(out, static_cast<unsigned char>(text[i]));
        else
            out += kReplacementCharacter;
        ++i;
    }
    out += '"';
}

std::string JsonString(std::string_view text)
{
    std::string literal;
    AppendJsonString(literal, text);
    return literal;
}

} // namespace cli
