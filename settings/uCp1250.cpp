#include "settings/uCp1250.h"

#include <iconv.h>

#include <stdexcept>

namespace cp1250 {
namespace {

constexpr char CodePage[] = "WINDOWS-1250";

bool isUndefinedByte(unsigned char byte)
{
    return byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98;
}

// One iconv conversion descriptor, closed with its owner.
class TIconv {
public:
    TIconv(const char* to, const char* from) : FHandle(iconv_open(to, from))
    {
        if (FHandle == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~TIconv() { iconv_close(FHandle); }

    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    enum class TResult { Done, Stopped, Lossy };

    // Converts until the input ends or a sequence cannot be converted (Stopped, with `in`
    // at that sequence); the pointers and counts move past what was done. Lossy: iconv
    // replaced something by an approximation.
    TResult Convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft)
    {
        char* inPtr = const_cast<char*>(in);
        const size_t result = iconv(FHandle, &inPtr, &inLeft, &out, &outLeft);
        in = inPtr;
        if (result == static_cast<size_t>(-1))
            return TResult::Stopped;
        return result == 0 ? TResult::Done : TResult::Lossy;
    }

private:
    iconv_t FHandle;
};

} // namespace

std::optional<std::string> FromUtf8(std::string_view utf8)
{
    TIconv converter(CodePage, "UTF-8");
    std::string bytes(utf8.size(), '\0'); // never more bytes than UTF-8 bytes
    const char* in = utf8.data();
    size_t inLeft = utf8.size();
    char* out = bytes.data();
    size_t outLeft = bytes.size();
    while (inLeft > 0) {
        const auto result = converter.Convert(in, inLeft, out, outLeft);
        if (result == TIconv::TResult::Done)
            break;
        if (result == TIconv::TResult::Lossy)
            return std::nullopt;
        // U+0081 and its kind stand for the undefined bytes (see ToUtf8).
        const auto lead = static_cast<unsigned char>(in[0]);
        const auto next = inLeft > 1 ? static_cast<unsigned char>(in[1]) : 0;
        if (lead != 0xC2 || !isUndefinedByte(next))
            return std::nullopt;
        *out++ = static_cast<char>(next);
        --outLeft;
        in += 2;
        inLeft -= 2;
    }
    bytes.resize(bytes.size() - outLeft);
    return bytes;
}

std::string ToUtf8(std::string_view bytes)
{
    TIconv converter("UTF-8", CodePage);
    std::string utf8(bytes.size() * 3, '\0'); // at most three UTF-8 bytes per byte
    const char* in = bytes.data();
    size_t inLeft = bytes.size();
    char* out = utf8.data();
    size_t outLeft = utf8.size();
    while (inLeft > 0) {
        const auto result = converter.Convert(in, inLeft, out, outLeft);
        if (result == TIconv::TResult::Done)
            break;
        if (result == TIconv::TResult::Lossy)
            throw std::logic_error("windows-1250 byte without an exact character");
        const auto byte = static_cast<unsigned char>(in[0]);
        if (!isUndefinedByte(byte))
            throw std::logic_error("windows-1250 byte without a character");
        *out++ = static_cast<char>(0xC2);
        *out++ = static_cast<char>(byte);
        outLeft -= 2;
        ++in;
        --inLeft;
    }
    utf8.resize(utf8.size() - outLeft);
    return utf8;
}

} // namespace cp1250
