#pragma once
// Decoder of RSS 0.9x, 1.0 and 2.0: a `channel` element under the root gives the channel,
// every `item` element anywhere in the document gives one new article.

#include "decode/dmDecoder.h"

class TRSS1Decoder : public TXMLDecoder {
public:
    using TXMLDecoder::Decode;
    bool Decode(std::string_view text, std::unique_ptr<TXMLChannel>& channel) override;

    // Decodes a document already parsed (any root; only a `channel` child of it counts).
    // The texts it takes are removed from the document as they are copied.
    static void DecodeDocument(xmlDoc* doc, std::unique_ptr<TXMLChannel>& channel);

    // The feed address of every decoded channel; a decoded channel only feeds a merge.
    static constexpr const char* UnknownRssLink = "unknown";
};
