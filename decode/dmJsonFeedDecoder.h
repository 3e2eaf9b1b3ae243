#pragma once
// Decoder of JSON Feed 1.0 and 1.1: an object whose `version` names a JSON Feed version
// gives the channel, each object of its `items` one new article, in document order.
// Descriptions come out as HTML; links are resolved against the address the document
// came from.

#include "decode/dmDecoder.h"

class TJsonFeedDecoder : public TXMLDecoder {
public:
    bool Decode(std::string_view text, std::unique_ptr<TXMLChannel>& channel) override;
    bool Decode(std::string_view text, std::string_view baseAddress, std::unique_ptr<TXMLChannel>& channel) override;

    // Deeper nesting than this is refused (no channel) instead of being built.
    static constexpr int MaxNesting = 64;
};
