#pragma once
// Base of feed decoders: turns a downloaded document into a new channel.

#include "store/tpChannel.h"
#include "store/uXml.h"

#include <memory>
#include <string>
#include <string_view>

enum class TByteOrderMark { None, Utf8, Utf16LittleEndian, Utf16BigEndian };

TByteOrderMark DetectByteOrderMark(std::string_view text);
std::string_view StripByteOrderMark(std::string_view text);

class TXMLDecoder {
public:
    virtual ~TXMLDecoder() = default;

    // Decodes `text` (the bytes of a document). `channel` receives the new channel or
    // nullptr when none could be built. Returns false when the document was decoded to the
    // end, true when decoding stopped early; the caller looks only at `channel`.
    // Never throws.
    virtual bool Decode(std::string_view text, std::unique_ptr<TXMLChannel>& channel) = 0;

    // As above, for a document downloaded from `baseAddress`: relative addresses in it are
    // resolved against that address. Decoders of formats whose links are taken as written
    // ignore it.
    virtual bool Decode(std::string_view text, std::string_view baseAddress, std::unique_ptr<TXMLChannel>& channel)
    {
        (void)baseAddress;
        return Decode(text, channel);
    }

    static std::string GetElementText(xmlNode* element, const char* name)
    {
        return ::GetElementText(element, name);
    }
};
