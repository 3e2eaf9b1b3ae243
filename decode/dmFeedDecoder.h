#pragma once
// The decoder of every feed format the program reads. The format is told from the
// document alone: a JSON object is read as JSON Feed, an XML document whose root is an
// Atom `feed` as Atom, any other XML document as RSS (exactly as the RSS decoder reads it).

#include "decode/dmDecoder.h"

enum class TFeedFormat { Rss, Atom, JsonFeed };

class TFeedDecoder : public TXMLDecoder {
public:
    bool Decode(std::string_view text, std::unique_ptr<TXMLChannel>& channel) override;
    bool Decode(std::string_view text, std::string_view baseAddress, std::unique_ptr<TXMLChannel>& channel) override;

    // JsonFeed when the first character after a byte order mark and blanks opens a JSON
    // object, else one of the XML formats (Rss here: Atom is told by the parsed root).
    static TFeedFormat TextFormat(std::string_view text);
};
