#pragma once
// The data document data.xml: every subscribed channel with its articles and their
// reading states, read at start-up and written at shutdown. Also merging a freshly
// decoded channel into a kept one and the channel page content.

#include "store/tpChannel.h"
#include "store/tpFolder.h"
#include "store/uAtomicFile.h"
#include "store/uInteger.h"
#include "store/uXml.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct TFolderNode;

// Receives every channel read from data.xml (id -1: the channel has no row yet);
// ownership passes to the handler.
using TChannelLoadedEvent = std::function<void(std::int32_t Id, std::unique_ptr<TXMLChannel> Channel)>;

// data.xml could not be read or written; what() says why.
class EDocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TDesktop {
public:
    // The document lives in the program folder unless a path is given.
    TDesktop();
    explicit TDesktop(std::string documentFileName);
    ~TDesktop();

    const std::string& DocumentFileName() const { return FDocumentFileName; }
    void SetOnChannelLoaded(TChannelLoadedEvent handler) { FOnChannelLoaded = std::move(handler); }

    // Reads data.xml (or starts an empty document) and reports every stored channel once
    // the whole file is read, each with the folder it is in (see Folders). Each channel
    // element is taken over and freed as soon as the parser has read it; the document keeps
    // only what is not a channel or a folder, and StoreChannel puts the channels back. A file that cannot be parsed is renamed aside (see
    // KeptAsideFileName), no channel is reported, the store starts empty, and
    // EDocumentError carries the parser's message. Entities the file declares are
    // expanded, within the parser's limits, channels they hold included; the save writes
    // out what they stood for.
    bool LoadDocument();
    // The same, reporting each channel as soon as the parser has read it, on the thread
    // that loads. When the file then turns out unreadable, EDocumentError is thrown as
    // above and the caller must drop the channels it was given.
    bool LoadDocumentReportingWhileParsing();
    // Forgets every stored channel (those put back by StoreChannel included); the
    // folders stay.
    void ClearChannels();
    // Adds the channel at the end of its folder. It is encoded at once and kept as the
    // bytes that will be written, so that the document is never built whole.
    void StoreChannel(const TXMLChannel& channel);

    // The document's folders: after a load, every folder element read (an empty one too)
    // in tree order; else as last given to SetFolders or SaveDocument.
    const std::vector<TFolderRecord>& Folders() const { return FFolders; }
    void SetFolders(std::vector<TFolderRecord> folders) { FFolders = std::move(folders); }

    // Writes the document atomically: a temporary file in the same folder, flushed,
    // then renamed over data.xml. Throws EDocumentError when it cannot. The folders and
    // channels go at the end of the desktop element in tree order (see uFolderTree.h):
    // a folder is an element <folder name="…"> (collapsed="1" when it is not expanded)
    // holding its sub-folders and then its channels; a folder only a channel's path
    // names is written too. Without folders the channels follow one another as before.
    bool SaveDocument();
    // The same with `channels` in place of the stored ones (which are forgotten): each is
    // encoded just before it is written, so that neither the document nor its bytes are
    // ever held whole.
    bool SaveDocument(const std::vector<const TXMLChannel*>& channels);
    // The same with `folders` as the document's folders from now on.
    bool SaveDocument(const std::vector<const TXMLChannel*>& channels, std::vector<TFolderRecord> folders);

    // Where an unreadable data.xml was moved at the last load (empty when none was).
    const std::string& KeptAsideFileName() const { return FKeptAside; }

    // Serialised form of the document: the declaration and the root's subtree.
    std::string SerializeDocument();

    // Ages the stored channel's new articles, inserts the fresh channel's unknown items on
    // top (only its first keptArticles items are looked at) with everything they carry,
    // and takes over its title, description and home link. A known article keeps what it
    // has and takes from the feed only the date, author, content and enclosures it lacks.
    // Every text taken is cut to MaxFeedTextBytes. `fresh` is only read; the stored
    // RssLink, Id and AutoLoad stay; no stored article is dropped.
    static void MergeChannel(TXMLChannel& stored, const TXMLChannel& fresh, int keptArticles = ArticleLoadLimit);
    // The channel's articles as HTML: the heading, then per article its title, linked when
    // its address is http, https or mailto, and its sanitized description.
    static std::string ChannelPageContent(const TXMLChannel& channel);

    // How many articles of a channel, from the top, a load keeps (starred ones are kept
    // beyond them), unless SetKeptArticles says otherwise.
    static constexpr int ArticleLoadLimit = 51;
    int KeptArticles() const { return FKeptArticles; }
    void SetKeptArticles(int kept) { FKeptArticles = std::max(kept, 0); }
    static constexpr const char* Declaration = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>";

private:
    void createEmptyDocument();
    xmlNode* desktopElement() const;
    void takeOverStoredChannels(xmlNode* closedElement);
    std::unique_ptr<TXMLChannel> readChannel(xmlNode* channelElement) const;
    void takeOverChannel(std::unique_ptr<TXMLChannel> channel, const std::vector<std::string>& folderPath);
    void takeOverFolders();
    bool loadDocument();
    void keepUnreadableFileAside();
    // The document's bytes around the channels: up to where they go, and the rest.
    std::pair<std::string, std::string> serializeAroundChannels(bool withChannels);
    std::string encodeChannel(const TXMLChannel& channel);
    std::string encodeFolder(const TFolderNode& folder, bool startTagOnly);
    using TWriteChannel = std::function<void(std::size_t position, const TWriteBytes& write)>;
    std::vector<const std::vector<std::string>*> storedChannelPaths() const;
    void writeStoredChannel(std::size_t position, const TWriteBytes& write) const;
    // The folders and the channels at channelPaths' positions, in tree order.
    bool writeTree(const std::vector<const std::vector<std::string>*>& channelPaths, const TWriteChannel& writeChannel);
    void writeFolderTree(const TFolderNode& tree, const TWriteChannel& writeChannel, const TWriteBytes& write);
    bool writeDocument(bool withChannels, const std::function<void(const TWriteBytes&)>& writeChannels);

    std::string FDocumentFileName;
    xml::DocPtr FDocument;
    TChannelLoadedEvent FOnChannelLoaded;
    std::vector<std::unique_ptr<TXMLChannel>> FLoadedChannels; // while a load reads the file
    bool FReportWhileParsing = false;
    struct TStoredChannel {
        std::vector<std::string> FolderPath;
        std::string Bytes; // the channel element, encoded for the file
    };
    std::vector<TStoredChannel> FStoredChannels;
    std::vector<TFolderRecord> FFolders;
    std::string FKeptAside;
    bool FUnreadableFileInPlace = false;
    int FKeptArticles = ArticleLoadLimit;
};

// Turns every "&amp;" (any letter case) into "&", scanning left to right once.
std::string UnescapeAmpersands(const std::string& text);
