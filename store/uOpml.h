#pragma once
// Subscription lists in OPML (1.0 and 2.0): reading the feeds a file lists, choosing the
// ones to subscribe to, and writing the channels out as an OPML 2.0 document.

#include "store/tpChannel.h"

#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// One feed as an outline lists it.
struct TOpmlOutline {
    std::string Title;   // title, else text, else the address
    std::string XmlUrl;  // the feed's address, without surrounding blanks
    std::string HtmlUrl; // the site's address; empty when the outline has none
};

// The file could not be read, is not well-formed XML, or is not an OPML document.
class EOpmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every outline with an xmlUrl attribute, at any depth, in document order (folders are
// flattened). Parsed with the program's safe parser settings; throws EOpmlError.
std::vector<TOpmlOutline> ReadOpml(std::string_view bytes);
std::vector<TOpmlOutline> ReadOpmlFile(const std::string& path);

// Outlines left out of an import, by reason.
struct TOpmlSkipped {
    int AlreadySubscribed = 0; // the same address is a channel already
    int RepeatedInFile = 0;    // an earlier outline of the file has the same address
    int NotWebAddress = 0;     // not an http or https address
    int Total() const { return AlreadySubscribed + RepeatedInFile + NotWebAddress; }
};

struct TOpmlSelection {
    std::vector<TOpmlOutline> NewChannels; // in the file's order
    TOpmlSkipped Skipped;
};

// The outlines that become new channels: web addresses not subscribed yet, each once.
TOpmlSelection SelectNewChannels(const std::vector<TOpmlOutline>& outlines,
                                 const std::vector<std::string>& subscribedAddresses);

// An absolute http or https address with a host.
bool IsWebAddress(const std::string& address);

// The channel an outline is subscribed as: as a channel added by its address, but titled
// from the outline (until its first download) and linked to the outline's site.
std::unique_ptr<TXMLChannel> ChannelFromOutline(const TOpmlOutline& outline);
// The outline a channel is exported as; a home link that is only the feed's own address
// (a channel never downloaded) is left out, and so is a login written into an address.
TOpmlOutline OutlineFromChannel(const TXMLChannel& channel);

// An OPML 2.0 document in UTF-8 with one outline per channel, in the given order.
std::string OpmlDocument(const std::vector<TOpmlOutline>& channels, std::time_t created);
// Writes OpmlDocument(channels, now) to path atomically; throws EFileWriteError.
void SaveOpmlFile(const std::string& path, const std::vector<TOpmlOutline>& channels);
