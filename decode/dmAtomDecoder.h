#pragma once
// Decoder of Atom 1.0 (with or without a prefix on its namespace) and Atom 0.3: the `feed`
// root gives the channel, each of its `entry` children one new article, in document order.
// Titles come out as plain text, article descriptions as HTML; links are resolved against
// `xml:base` and the address the document came from.

#include "decode/dmDecoder.h"

class TAtomDecoder : public TXMLDecoder {
public:
    bool Decode(std::string_view text, std::unique_ptr<TXMLChannel>& channel) override;
    bool Decode(std::string_view text, std::string_view baseAddress, std::unique_ptr<TXMLChannel>& channel) override;

    // True when root is the `feed` element of Atom 1.0 or 0.3.
    static bool IsAtomRoot(const xmlNode* root);
    // Decodes a parsed document whose root IsAtomRoot; anything else gives no channel.
    static void DecodeDocument(xmlDoc* doc, std::string_view baseAddress, std::unique_ptr<TXMLChannel>& channel);
};
