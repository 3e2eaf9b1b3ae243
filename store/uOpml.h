#pragma once
// Subscription lists in OPML (1.0 and 2.0): reading the feeds and folders a file lists,
// choosing the ones to subscribe to, and writing the channels out, in their folders, as an
// OPML 2.0 document.

#include "store/tpChannel.h"
#include "store/tpFolder.h"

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
    std::vector<std::string> FolderPath = {}; // the folders around it, from the top down
};

// The file could not be read, is not well-formed XML, or is not an OPML document.
class EOpmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a file lists. An outline with an xmlUrl attribute is a feed, whatever it holds; an
// outline without one is a folder named by its text, else its title (without surrounding
// blanks), also when it holds nothing; one without a name holds its outlines for the
// folder around it. A feed's outlines are in the feed's folder.
struct TOpmlList {
    std::vector<TOpmlOutline> Outlines;            // every feed, at any depth, in document order
    std::vector<std::vector<std::string>> Folders; // every folder, in document order
};

// Parsed with the program's safe parser settings; throws EOpmlError.
TOpmlList ReadOpml(std::string_view bytes);
TOpmlList ReadOpmlFile(const std::string& path);

// Outlines left out of an import, by reason.
struct TOpmlSkipped {
    int AlreadySubscribed = 0; // the same address is a channel already
    int RepeatedInFile = 0;    // an earlier outline of the file has the same address
    int NotWebAddress = 0;     // not an http or https address
    int Total() const { return AlreadySubscribed + RepeatedInFile + NotWebAddress; }
};

struct TOpmlSelection {
    std::vector<TOpmlOutline> NewChannels; // in the file's order, their folders put under the import's
    TOpmlSkipped Skipped;
    std::vector<std::vector<std::string>> Folders; // the import's folder and the file's folders under it
};

// The outlines that become new channels: web addresses not subscribed yet, each once (the
// first in the file), in their folders under `intoFolder` (empty: at the top). A channel
// already subscribed stays where it is.
TOpmlSelection SelectNewChannels(const TOpmlList& list, const std::vector<std::string>& subscribedAddresses,
                                 const std::vector<std::string>& intoFolder = {});

// An absolute http or https address with a host.
bool IsWebAddress(const std::string& address);

// The channel an outline is subscribed as: as a channel added by its address, but titled
// from the outline (until its first download), linked to the outline's site and in the
// outline's folder.
std::unique_ptr<TXMLChannel> ChannelFromOutline(const TOpmlOutline& outline);
// The outline a channel is exported as; a home link that is only the feed's own address
// (a channel never downloaded) is left out, and so is a login written into an address.
TOpmlOutline OutlineFromChannel(const TXMLChannel& channel);

// An OPML 2.0 document in UTF-8 with one outline per channel, inside an outline per
// folder (those of `folders` and those the channels' paths name), in tree order (see
// uFolderTree.h).
std::string OpmlDocument(const std::vector<TOpmlOutline>& channels, std::time_t created,
                         const std::vector<TFolderRecord>& folders = {});
// Writes OpmlDocument(channels, now, folders) to path atomically; throws EFileWriteError.
void SaveOpmlFile(const std::string& path, const std::vector<TOpmlOutline>& channels,
                  const std::vector<TFolderRecord>& folders = {});
