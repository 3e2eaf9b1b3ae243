#include "store/dmDesktop.h"

#include "platform/uProgramDir.h"
#include "store/uAtomicFile.h"
#include "store/uCp1250Codec.h"
#include "store/uDateText.h"
#include "store/uFolderTree.h"
#include "store/uHtml.h"
#include "store/uTextBound.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Text escaping for data.xml: the markup characters, and a carriage return as a
// character reference so that it survives the parser's line-end normalisation.
int escapeTextContent(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    unsigned char* const outStart = out;
    unsigned char* const outEnd = out + *outlen;
    const unsigned char* const inStart = in;
    const unsigned char* const inEnd = in + *inlen;
    while (in < inEnd && out < outEnd) {
        const char* replacement = nullptr;
        switch (*in) {
        case '<': replacement = "&lt;"; break;
        case '>': replacement = "&gt;"; break;
        case '&': replacement = "&amp;"; break;
        case '\r': replacement = "&#xD;"; break;
        default: break;
        }
        if (replacement) {
            const auto length = static_cast<std::ptrdiff_t>(std::strlen(replacement));
            if (outEnd - out < length)
                break;
            std::memcpy(out, replacement, static_cast<size_t>(length));
            out += length;
        } else {
            *out++ = *in;
        }
        ++in;
    }
    *outlen = static_cast<int>(out - outStart);
    *inlen = static_cast<int>(in - inStart);
    return 0;
}

TArticleStatus statusFromAttribute(const std::string& text)
{
    switch (StrToIntDef(text, 0)) {
    case 0: return asNew;
    case 1: return asUnread;
    default: return asRead;
    }
}

const char* statusText(TArticleStatus status)
{
    switch (status) {
    case asNew: return "0";
    case asUnread: return "1";
    default: return "2";
    }
}

// A channel's own choice of how its articles open: articleview="content" or "web";
// without it (or with a value not known) the program's setting decides.
TArticleView articleViewFromAttribute(const std::string& text)
{
    if (text == "content")
        return TArticleView::Content;
    if (text == "web")
        return TArticleView::WebPage;
    return TArticleView::Default;
}

const char* articleViewText(TArticleView view)
{
    switch (view) {
    case TArticleView::Content: return "content";
    case TArticleView::WebPage: return "web";
    default: return nullptr;
    }
}

// What an article carries beyond its title, link, description and status, each written
// only when known, so that an article without them is written as before they existed:
// attributes starred="1", date (seconds since 1970 UTC), author and syncid (the article's id
// on the synced account's server); then the elements
// content and, per enclosure, enclosure with url, type and length.
void writeArticleDetails(xmlDoc* doc, xmlNode* element, const TXMLArticle& article)
{
    if (article.Starred())
        xmlSetProp(element, X("starred"), X("1"));
    if (article.Date() != 0)
        xmlSetProp(element, X("date"), X(std::to_string(article.Date()).c_str()));
    if (!article.Author().empty())
        xmlSetProp(element, X("author"), X(ValidUtf8(article.Author()).c_str()));
    if (article.SyncId() != 0)
        xmlSetProp(element, X("syncid"), X(std::to_string(article.SyncId()).c_str()));
    if (!article.Content().empty())
        AddTextElement(doc, element, "content", article.Content());
    for (const TEnclosure& enclosure : article.Enclosures()) {
        xmlNode* written = xmlNewChild(element, nullptr, X("enclosure"), nullptr);
        xmlSetProp(written, X("url"), X(ValidUtf8(enclosure.Url).c_str()));
        if (!enclosure.Type.empty())
            xmlSetProp(written, X("type"), X(ValidUtf8(enclosure.Type).c_str()));
        if (enclosure.Length >= 0)
            xmlSetProp(written, X("length"), X(std::to_string(enclosure.Length).c_str()));
    }
}

void readArticleDetails(xmlNode* element, TXMLArticle& article)
{
    article.SetDate(StrToInt64Def(xml::Attribute(element, "date"), 0));
    article.SetAuthor(xml::Attribute(element, "author"));
    article.SetSyncId(StrToInt64Def(xml::Attribute(element, "syncid"), 0));
    article.SetContent(GetElementText(element, "content"));
    std::vector<TEnclosure> enclosures;
    for (xmlNode* child = element->children; child; child = child->next) {
        if (!xml::IsElementNamed(child, "enclosure"))
            continue;
        std::string url = xml::Attribute(child, "url");
        if (url.empty())
            continue;
        const std::int64_t length = StrToInt64Def(xml::Attribute(child, "length"), -1);
        enclosures.push_back({std::move(url), xml::Attribute(child, "type"), length < 0 ? -1 : length});
    }
    article.SetEnclosures(std::move(enclosures));
}

std::string timestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

void replaceEntityReferences(xmlNode* first);

// An entity reference becomes a text node holding what it stands for: the document type
// declaration that defines the entity is not written again, so a kept reference would make
// the saved file unreadable.
void replaceEntityReference(xmlNode* reference)
{
    xmlChar* content = xmlNodeGetContent(reference);
    xmlNode* text = xmlNewDocText(reference->doc, content ? content : X(""));
    xmlFree(content);
    xmlReplaceNode(reference, text);
    xmlFreeNode(reference);
}

void replaceEntityReferences(xmlNode* first)
{
    for (xmlNode* node = first; node;) {
        xmlNode* next = node->next;
        if (node->type == XML_ENTITY_REF_NODE) {
            replaceEntityReference(node);
        } else if (node->type == XML_ELEMENT_NODE) {
            for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
                replaceEntityReferences(attribute->children);
            replaceEntityReferences(node->children);
        }
        node = next;
    }
}

// Tells whether a name can be written in windows-1250. A character reference is no part
// of XML's name syntax, so a name the encoding lacks cannot be written at all.
class TNameEncoding {
public:
    bool CanWrite(const xmlChar* name)
    {
        if (!name)
            return true;
        const auto* in = reinterpret_cast<const unsigned char*>(name);
        int inLength = static_cast<int>(xmlStrlen(name));
        if (std::all_of(in, in + inLength, [](unsigned char c) { return c < 0x80; }))
            return true;
        std::string out(static_cast<size_t>(inLength), '\0');
        int outLength = inLength;
        return cp1250::FromUtf8Chunk(reinterpret_cast<unsigned char*>(out.data()), &outLength, in, &inLength) >= 0;
    }

    bool CanWrite(const xmlNs* ns) { return !ns || CanWrite(ns->prefix); }
};

void dropUnwritableNames(xmlNode* element, TNameEncoding& encoding);

void dropUnwritableAttributes(xmlNode* element, TNameEncoding& encoding)
{
    for (xmlAttr* attribute = element->properties; attribute;) {
        xmlAttr* next = attribute->next;
        if (!encoding.CanWrite(attribute->name) || !encoding.CanWrite(attribute->ns))
            xmlRemoveProp(attribute);
        attribute = next;
    }
}

void dropUnwritableChildren(xmlNode* element, TNameEncoding& encoding)
{
    for (xmlNode* child = element->children; child;) {
        xmlNode* next = child->next;
        const bool named = child->type == XML_ELEMENT_NODE || child->type == XML_PI_NODE;
        if (named && (!encoding.CanWrite(child->name) || !encoding.CanWrite(child->ns))) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            dropUnwritableNames(child, encoding);
        }
        child = next;
    }
}

// Namespace declarations go last: every node that used such a prefix is gone by then.
// The serializer writes a namespace name between quotes without escaping a '<' in it,
// which would make the file unreadable: it is written percent-encoded, as in an address.
void escapeMarkupInNamespaceName(xmlNs* ns)
{
    if (!ns->href || !xmlStrchr(ns->href, '<'))
        return;
    std::string href;
    for (const xmlChar* c = ns->href; *c; ++c)
        href += *c == '<' ? std::string("%3C") : std::string(1, static_cast<char>(*c));
    xmlFree(const_cast<xmlChar*>(ns->href));
    ns->href = xmlStrdup(X(href.c_str()));
}

void dropUnwritableNamespaces(xmlNode* element, TNameEncoding& encoding)
{
    xmlNs** link = &element->nsDef;
    while (xmlNs* ns = *link) {
        if (encoding.CanWrite(ns)) {
            escapeMarkupInNamespaceName(ns);
            link = &ns->next;
            continue;
        }
        *link = ns->next;
        ns->next = nullptr;
        xmlFreeNs(ns);
    }
}

// Drops every element, processing instruction, attribute and namespace declaration
// below `element` whose name windows-1250 cannot write, with everything inside it.
void dropUnwritableNames(xmlNode* element, TNameEncoding& encoding)
{
    dropUnwritableAttributes(element, encoding);
    dropUnwritableChildren(element, encoding);
    dropUnwritableNamespaces(element, encoding);
}

void keepOnlyWritableNames(xmlNode* root)
{
    TNameEncoding encoding;
    if (!encoding.CanWrite(root->name) || !encoding.CanWrite(root->ns)) {
        xmlSetNs(root, nullptr);
        xmlNodeSetName(root, X("zorvane"));
    }
    dropUnwritableNames(root, encoding);
}

// Output callback of the serializer: the encoded bytes go straight into one string.
int appendToString(void* context, const char* buffer, int length)
{
    static_cast<std::string*>(context)->append(buffer, static_cast<size_t>(length));
    return length;
}

// The element's bytes as data.xml holds them: windows-1250, no declaration.
std::string encodeNode(xmlNode* node)
{
    std::string bytes;
    xmlSaveCtxt* save = xmlSaveToIO(appendToString, nullptr, &bytes, "windows-1250",
                                    XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    if (!save)
        throw EDocumentError("The windows-1250 encoding is not available");
    xmlSaveSetEscape(save, escapeTextContent);
    xmlSaveTree(save, node);
    if (xmlSaveClose(save) < 0)
        throw EDocumentError("The document could not be encoded in windows-1250");
    bytes.shrink_to_fit(); // kept until the save: without the room the appending left
    return bytes;
}

// A channel the store reports: a "channel" element inside the root's first "desktop"
// element and inside no other channel (a channel nested in one is reported with it).
bool isOutermostStoredChannel(xmlNode* element)
{
    if (!xml::IsElementNamed(element, "channel"))
        return false;
    xmlNode* child = element;
    xmlNode* parent = element->parent;
    while (parent && parent->parent && parent->parent->type == XML_ELEMENT_NODE) {
        if (xml::IsElementNamed(parent, "channel"))
            return false;
        child = parent;
        parent = parent->parent;
    }
    return parent && parent->type == XML_ELEMENT_NODE && child == xml::FirstChildElement(parent, "desktop");
}

bool isFolderElement(const xmlNode* node)
{
    return xml::IsElementNamed(node, "folder");
}

// The folders around a stored channel, from the top down: the folder elements that
// follow one another from the desktop element down, up to the first element of another
// kind. A folder element without a name holds its content for the folder around it.
TFolderPath folderPathOf(xmlNode* channel)
{
    std::vector<xmlNode*> ancestors; // from the channel's parent up to the desktop element
    for (xmlNode* node = channel->parent; node && node->parent && node->parent->type == XML_ELEMENT_NODE;
         node = node->parent)
        ancestors.push_back(node);
    if (!ancestors.empty())
        ancestors.pop_back(); // the desktop element
    TFolderPath path;
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        if (!isFolderElement(*it))
            break;
        if (std::string name = xml::Attribute(*it, "name"); !name.empty())
            path.push_back(std::move(name));
    }
    return path;
}

// The folder elements inside `parent` and inside one another, in document order.
void collectFolders(xmlNode* parent, TFolderPath& path, std::vector<TFolderRecord>& folders)
{
    for (xmlNode* child = parent->children; child; child = child->next) {
        if (!isFolderElement(child))
            continue;
        std::string name = xml::Attribute(child, "name");
        const bool named = !name.empty();
        if (named) {
            path.push_back(std::move(name));
            folders.push_back({path, xml::Attribute(child, "collapsed") != "1", xml::Attribute(child, "account")});
        }
        collectFolders(child, path, folders);
        if (named)
            path.pop_back();
    }
}

void removeFolderElements(xmlNode* desktop)
{
    for (xmlNode* child = desktop->children; child;) {
        xmlNode* next = child->next;
        if (isFolderElement(child)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        child = next;
    }
}

} // namespace

std::string UnescapeAmpersands(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '&' && i + 5 <= text.size() &&
            (text[i + 1] | 0x20) == 'a' && (text[i + 2] | 0x20) == 'm' &&
            (text[i + 3] | 0x20) == 'p' && text[i + 4] == ';') {
            result += '&';
            i += 5;
        } else {
            result += text[i++];
        }
    }
    return result;
}

TDesktop::TDesktop() : TDesktop(platform::ProgramDir() + "data.xml") {}

TDesktop::TDesktop(std::string documentFileName) : FDocumentFileName(std::move(documentFileName))
{
    xml::InitializeLibrary();
    createEmptyDocument();
}

TDesktop::~TDesktop() = default;

void TDesktop::createEmptyDocument()
{
    FDocument.reset(xmlNewDoc(X("1.0")));
    // As a loaded file's: attribute values are then written in windows-1250, not as
    // character references, whether or not the document was read from a file.
    FDocument->encoding = xmlStrdup(X("windows-1250"));
    xmlNode* root = xmlNewDocNode(FDocument.get(), nullptr, X("zorvane"), nullptr);
    xmlDocSetRootElement(FDocument.get(), root);
}

xmlNode* TDesktop::desktopElement() const
{
    xmlNode* root = xmlDocGetRootElement(FDocument.get());
    xmlNode* desktop = xml::FirstChildElement(root, "desktop");
    if (!desktop) {
        // Without a namespace of its own: xmlNewChild would give it the root's, and the
        // next load, looking for "desktop", would add another one with every save.
        desktop = xmlAddChild(root, xmlNewDocNode(FDocument.get(), nullptr, X("desktop"), nullptr));
    }
    return desktop;
}

bool TDesktop::LoadDocument()
{
    FReportWhileParsing = false;
    return loadDocument();
}

bool TDesktop::LoadDocumentReportingWhileParsing()
{
    FReportWhileParsing = true;
    return loadDocument();
}

bool TDesktop::loadDocument()
{
    FKeptAside.clear();
    FLoadedChannels.clear();
    FStoredChannels.clear();
    FFolders.clear();
    std::error_code error;
    if (fs::exists(FDocumentFileName, error)) {
        try {
            FDocument = xml::ParseFile(FDocumentFileName,
                                       [this](xmlNode* element) { takeOverStoredChannels(element); });
        } catch (const std::exception& parseError) {
            FLoadedChannels.clear();
            createEmptyDocument();
            desktopElement();
            FUnreadableFileInPlace = true;
            keepUnreadableFileAside();
            throw EDocumentError(FDocumentFileName + ": " + parseError.what());
        }
        ClearChannels(); // the emptied channel elements
        takeOverFolders();
    } else {
        createEmptyDocument();
        desktopElement();
    }
    auto loaded = std::move(FLoadedChannels);
    FLoadedChannels.clear();
    for (auto& channel : loaded)
        if (FOnChannelLoaded)
            FOnChannelLoaded(-1, std::move(channel));
    return true;
}

// Called while parsing: a finished channel (with every channel nested in it) becomes a
// channel object and the element lets go of its content, so the whole file never exists
// as a tree at once. The objects are reported when the file has been read to its end,
// or at once when the load reports while parsing.
void TDesktop::takeOverStoredChannels(xmlNode* element)
{
    if (!isOutermostStoredChannel(element))
        return;
    const TFolderPath path = folderPathOf(element);
    takeOverChannel(readChannel(element), path);
    xml::ForEachDescendant(element, "channel", [&](xmlNode* nested) { takeOverChannel(readChannel(nested), path); });
    xml::ReleaseElementContent(element);
}

// After the file has been read: the folder elements, their channels taken over, become
// the document's folders in tree order (a folder written twice at one place is one).
// What else they held is not kept.
void TDesktop::takeOverFolders()
{
    std::vector<TFolderRecord> folders;
    TFolderPath path;
    collectFolders(desktopElement(), path, folders);
    FFolders = FolderRecords(*BuildFolderTree(folders, {}));
    removeFolderElements(desktopElement());
}

void TDesktop::takeOverChannel(std::unique_ptr<TXMLChannel> channel, const TFolderPath& folderPath)
{
    channel->SetFolderPath(folderPath);
    if (!FReportWhileParsing)
        FLoadedChannels.push_back(std::move(channel));
    else if (FOnChannelLoaded)
        FOnChannelLoaded(-1, std::move(channel));
}

void TDesktop::keepUnreadableFileAside()
{
    std::string aside = FDocumentFileName + ".unreadable";
    std::error_code error;
    if (fs::exists(aside, error))
        aside += "-" + timestamp();
    fs::rename(FDocumentFileName, aside, error);
    if (!error) {
        FKeptAside = aside;
        FUnreadableFileInPlace = false;
    }
}

std::unique_ptr<TXMLChannel> TDesktop::readChannel(xmlNode* element) const
{
    auto channel = std::make_unique<TXMLChannel>(
        GetElementText(element, "title"), GetElementText(element, "link"),
        GetElementText(element, "desc"), GetElementText(element, "rsslink"));
    channel->SetAutoLoad(StrToIntDef(xml::Attribute(element, "autoload"), 0));
    channel->SetUserTitle(xml::Attribute(element, "usertitle"));
    channel->SetLastRefresh(StrToInt64Def(xml::Attribute(element, "lastrefresh"), 0));
    channel->SetValidators(xml::Attribute(element, "etag"), xml::Attribute(element, "lastmodified"));
    channel->SetSyncFeedId(StrToInt64Def(xml::Attribute(element, "syncfeed"), 0));
    channel->SetArticleView(articleViewFromAttribute(xml::Attribute(element, "articleview")));
    // The first KeptArticles articles, and the starred ones further down.
    xml::ForEachDescendant(element, "article", [&](xmlNode* article) {
        const bool starred = xml::Attribute(article, "starred") == "1";
        if (channel->ArticleCount() >= FKeptArticles && !starred)
            return;
        TXMLArticle* read = channel->AddArticle(GetElementText(article, "title"), GetElementText(article, "link"),
                                                GetElementText(article, "description"),
                                                statusFromAttribute(xml::Attribute(article, "status")));
        read->SetStarred(starred);
        readArticleDetails(article, *read);
    });
    return channel;
}

void TDesktop::ClearChannels()
{
    FStoredChannels.clear();
    std::vector<xmlNode*> channels;
    xml::ForEachDescendant(desktopElement(), "channel",
                           [&](xmlNode* element) { channels.push_back(element); });
    // Last first: a channel nested in another is freed before its ancestor.
    for (auto it = channels.rbegin(); it != channels.rend(); ++it) {
        xmlUnlinkNode(*it);
        xmlFreeNode(*it);
    }
}

void TDesktop::StoreChannel(const TXMLChannel& channel)
{
    FStoredChannels.push_back({channel.FolderPath(), encodeChannel(channel)});
}

std::string TDesktop::encodeChannel(const TXMLChannel& channel)
{
    xmlDoc* doc = FDocument.get();
    xmlNode* element = xmlNewDocNode(doc, nullptr, X("channel"), nullptr);
    std::unique_ptr<xmlNode, void (*)(xmlNode*)> owned(element, xmlFreeNode);
    AddTextElement(doc, element, "title", channel.Title());
    AddTextElement(doc, element, "link", channel.Link());
    AddTextElement(doc, element, "desc", channel.Description());
    AddTextElement(doc, element, "rsslink", channel.RssLink());
    xmlSetProp(element, X("autoload"), X(std::to_string(channel.AutoLoad()).c_str()));
    // Written only when known, so that a file from before them is written back as it was.
    if (channel.LastRefresh() != 0)
        xmlSetProp(element, X("lastrefresh"), X(std::to_string(channel.LastRefresh()).c_str()));
    if (!channel.UserTitle().empty())
        xmlSetProp(element, X("usertitle"), X(channel.UserTitle().c_str()));
    if (!channel.ETag().empty())
        xmlSetProp(element, X("etag"), X(channel.ETag().c_str()));
    if (!channel.LastModified().empty())
        xmlSetProp(element, X("lastmodified"), X(channel.LastModified().c_str()));
    if (channel.SyncFeedId() != 0)
        xmlSetProp(element, X("syncfeed"), X(std::to_string(channel.SyncFeedId()).c_str()));
    if (const char* view = articleViewText(channel.ArticleView()))
        xmlSetProp(element, X("articleview"), X(view));
    for (int i = 0; i < channel.ArticleCount(); ++i) {
        const TXMLArticle* article = channel.Article(i);
        xmlNode* articleElement = xmlNewChild(element, nullptr, X("article"), nullptr);
        xmlSetProp(articleElement, X("status"), X(statusText(article->Status())));
        AddTextElement(doc, articleElement, "title", article->Title());
        AddTextElement(doc, articleElement, "link", article->Link());
        AddTextElement(doc, articleElement, "description", article->Description());
        writeArticleDetails(doc, articleElement, *article);
    }
    return encodeNode(element);
}

// A folder element as the serializer writes it empty, or its start tag.
std::string TDesktop::encodeFolder(const TFolderNode& folder, bool startTagOnly)
{
    xmlNode* element = xmlNewDocNode(FDocument.get(), nullptr, X("folder"), nullptr);
    std::unique_ptr<xmlNode, void (*)(xmlNode*)> owned(element, xmlFreeNode);
    xmlSetProp(element, X("name"), X(folder.Name.c_str()));
    if (!folder.Expanded)
        xmlSetProp(element, X("collapsed"), X("1"));
    if (!folder.Account.empty())
        xmlSetProp(element, X("account"), X(folder.Account.c_str()));
    std::string bytes = encodeNode(element);
    if (!startTagOnly)
        return bytes;
    if (!bytes.ends_with("/>"))
        throw EDocumentError("The folder " + folder.Name + " could not be encoded");
    bytes.erase(bytes.size() - 2);
    return bytes + ">";
}

// The stored channels are written after everything else in the desktop element: a
// comment marks their place in the serialized document, with a name found nowhere else.
std::pair<std::string, std::string> TDesktop::serializeAroundChannels(bool withChannels)
{
    xmlNode* root = xmlDocGetRootElement(FDocument.get());
    replaceEntityReferences(root);
    keepOnlyWritableNames(root);
    if (!withChannels)
        return {Declaration + encodeNode(root), {}};
    xmlNode* desktop = desktopElement();
    for (int attempt = 0;; ++attempt) {
        const std::string name = "channels-" + std::to_string(attempt);
        xmlNode* mark = xmlAddChild(desktop, xmlNewDocComment(FDocument.get(), X(name.c_str())));
        std::string bytes = Declaration;
        try {
            bytes += encodeNode(root);
        } catch (...) {
            xmlUnlinkNode(mark);
            xmlFreeNode(mark);
            throw;
        }
        xmlUnlinkNode(mark);
        xmlFreeNode(mark);
        const std::string written = "<!--" + name + "-->";
        const size_t at = bytes.find(written);
        if (at != std::string::npos && bytes.find(written, at + 1) == std::string::npos)
            return {bytes.substr(0, at), bytes.substr(at + written.size())};
    }
}

std::vector<const std::vector<std::string>*> TDesktop::storedChannelPaths() const
{
    std::vector<const std::vector<std::string>*> paths;
    paths.reserve(FStoredChannels.size());
    for (const TStoredChannel& channel : FStoredChannels)
        paths.push_back(&channel.FolderPath);
    return paths;
}

void TDesktop::writeStoredChannel(std::size_t position, const TWriteBytes& write) const
{
    write(FStoredChannels[position].Bytes);
}

std::string TDesktop::SerializeDocument()
{
    const auto tree = BuildFolderTree(FFolders, storedChannelPaths());
    auto [head, tail] = serializeAroundChannels(!tree->Folders.empty() || !tree->Channels.empty());
    writeFolderTree(*tree, [this](std::size_t i, const TWriteBytes& write) { writeStoredChannel(i, write); },
                    [&](std::string_view bytes) { head += bytes; });
    return head + tail;
}

bool TDesktop::SaveDocument()
{
    return writeTree(storedChannelPaths(),
                     [this](std::size_t i, const TWriteBytes& write) { writeStoredChannel(i, write); });
}

bool TDesktop::SaveDocument(const std::vector<const TXMLChannel*>& channels)
{
    ClearChannels();
    std::vector<const std::vector<std::string>*> paths;
    paths.reserve(channels.size());
    for (const TXMLChannel* channel : channels)
        paths.push_back(&channel->FolderPath());
    return writeTree(paths, [&](std::size_t i, const TWriteBytes& write) { write(encodeChannel(*channels[i])); });
}

bool TDesktop::SaveDocument(const std::vector<const TXMLChannel*>& channels, std::vector<TFolderRecord> folders)
{
    FFolders = std::move(folders);
    return SaveDocument(channels);
}

bool TDesktop::writeTree(const std::vector<const std::vector<std::string>*>& channelPaths,
                         const TWriteChannel& writeChannel)
{
    const auto tree = BuildFolderTree(FFolders, channelPaths);
    return writeDocument(!tree->Folders.empty() || !tree->Channels.empty(),
                         [&](const TWriteBytes& write) { writeFolderTree(*tree, writeChannel, write); });
}

void TDesktop::writeFolderTree(const TFolderNode& tree, const TWriteChannel& writeChannel, const TWriteBytes& write)
{
    const auto empty = [](const TFolderNode& folder) { return folder.Folders.empty() && folder.Channels.empty(); };
    WalkFolderTree(tree, {.FolderStart = [&](const TFolderNode& folder) { write(encodeFolder(folder, !empty(folder))); },
                          .Channel = [&](std::size_t i) { writeChannel(i, write); },
                          .FolderEnd =
                              [&](const TFolderNode& folder) {
                                  if (!empty(folder))
                                      write("</folder>");
                              }});
}

bool TDesktop::writeDocument(bool withChannels, const std::function<void(const TWriteBytes&)>& writeChannels)
{
    if (FUnreadableFileInPlace) {
        keepUnreadableFileAside();
        if (FUnreadableFileInPlace)
            throw EDocumentError("The unreadable " + FDocumentFileName +
                                 " could not be kept aside; it was not overwritten");
    }
    const std::pair<std::string, std::string> around = serializeAroundChannels(withChannels);
    try {
        WriteFileAtomically(FDocumentFileName, [&](const TWriteBytes& write) {
            write(around.first);
            writeChannels(write);
            write(around.second);
        });
    } catch (const EFileWriteError& error) {
        throw EDocumentError(error.what());
    }
    return true;
}

namespace {

std::vector<TEnclosure> boundedEnclosures(const std::vector<TEnclosure>& enclosures)
{
    std::vector<TEnclosure> bounded;
    bounded.reserve(enclosures.size());
    for (const TEnclosure& enclosure : enclosures)
        bounded.push_back({BoundedFeedText(enclosure.Url), BoundedFeedText(enclosure.Type), enclosure.Length});
    return bounded;
}

// What a stored article lacks (one stored before such details were kept) it takes from
// the feed; what it has stays.
void completeDetails(TXMLArticle& stored, const TXMLArticle& fresh)
{
    if (stored.Date() == 0)
        stored.SetDate(fresh.Date());
    if (stored.Author().empty() && !fresh.Author().empty())
        stored.SetAuthor(BoundedFeedText(fresh.Author()));
    if (stored.Content().empty() && !fresh.Content().empty())
        stored.SetContent(BoundedFeedText(fresh.Content()));
    if (stored.Enclosures().empty() && !fresh.Enclosures().empty())
        stored.SetEnclosures(boundedEnclosures(fresh.Enclosures()));
}

} // namespace

void TDesktop::MergeChannel(TXMLChannel& stored, const TXMLChannel& fresh, int keptArticles)
{
    for (int i = 0; i < stored.ArticleCount(); ++i)
        if (stored.Article(i)->Status() == asNew)
            stored.Article(i)->SetStatus(asUnread);

    std::unordered_map<std::string, TXMLArticle*> known;
    known.reserve(static_cast<size_t>(stored.ArticleCount()));
    for (int i = stored.ArticleCount() - 1; i >= 0; --i)
        known[stored.Article(i)->Link()] = stored.Article(i); // the one nearest the top
    // Only as many items, from the top, as the next start loads: an item further down
    // would be dropped by that load and come back as new with every refresh.
    const int taken = std::min(fresh.ArticleCount(), std::max(keptArticles, 0));
    // Last to first, each to the top: the new articles end up in the feed's own order.
    for (int i = taken - 1; i >= 0; --i) {
        const TXMLArticle* article = fresh.Article(i);
        std::string link = BoundedFeedText(article->Link());
        const auto [place, added] = known.try_emplace(link, nullptr);
        if (!added) {
            if (place->second)
                completeDetails(*place->second, *article);
            continue;
        }
        TXMLArticle* inserted = stored.InsertArticle(0, BoundedFeedText(article->Title()), std::move(link),
                                                     BoundedFeedText(article->Description()), asNew);
        inserted->SetDate(article->Date());
        inserted->SetAuthor(BoundedFeedText(article->Author()));
        inserted->SetContent(BoundedFeedText(article->Content()));
        inserted->SetEnclosures(boundedEnclosures(article->Enclosures()));
    }
    // A feed without a title keeps the stored one.
    if (!fresh.Title().empty())
        stored.SetTitle(BoundedFeedText(fresh.Title()));
    stored.SetDescription(BoundedFeedText(fresh.Description()));
    stored.SetLink(BoundedFeedText(fresh.Link()));
}

namespace {

// When and by whom, where known: <p class="ainfo">.
std::string articleInfo(const TXMLArticle& article)
{
    std::string info;
    if (article.Date() != 0)
        info += "<time datetime=\"" + IsoUtcDate(article.Date()) + "\">" + LocalDateTimeText(article.Date()) + "</time>";
    if (!article.Author().empty())
        info += (info.empty() ? "" : " \u2013 ") + HtmlEscape(article.Author());
    return info.empty() ? info : "<p class=\"ainfo\">" + info + "</p>";
}

// A size as Czech writes it: "512 B", "35 kB", "23,8 MB".
std::string byteSizeText(std::int64_t bytes)
{
    if (bytes < 1024)
        return std::to_string(bytes) + " B";
    if (bytes < 1024 * 1024)
        return std::to_string((bytes + 512) / 1024) + " kB";
    const bool giga = bytes >= std::int64_t{1024} * 1024 * 1024;
    const std::int64_t unit = giga ? std::int64_t{1024} * 1024 * 1024 : 1024 * 1024;
    const std::int64_t tenths = (bytes * 10 + unit / 2) / unit;
    // The decimal separator of the interface's language ("18,7 MB" in Czech).
    return std::to_string(tenths / 10) + QLocale().decimalPoint().toStdString() + std::to_string(tenths % 10) +
           (giga ? " GB" : " MB");
}

// The last segment of an address's path, else the address.
std::string enclosureName(const std::string& url)
{
    const std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.empty() ? url : name;
}

// The enclosures as links, with their type and size where known: <p class="enclosures">.
std::string enclosureList(const TXMLArticle& article)
{
    if (article.Enclosures().empty())
        return {};
    std::string list =
        "<p class=\"enclosures\">" + QCoreApplication::translate("ChannelPage", "Enclosures:").toStdString() + " ";
    bool first = true;
    for (const TEnclosure& enclosure : article.Enclosures()) {
        list += first ? "" : ", ";
        first = false;
        const std::string address = BrowserAddress(enclosure.Url);
        const std::string href = IsWebAddress(address) ? " href=\"" + HtmlEscape(address) + "\"" : "";
        list += "<a" + href + ">" + HtmlEscape(enclosureName(enclosure.Url)) + "</a>";
        std::string about = HtmlEscape(enclosure.Type);
        if (enclosure.Length >= 0)
            about += (about.empty() ? "" : ", ") + byteSizeText(enclosure.Length);
        if (!about.empty())
            list += " (" + about + ")";
    }
    return list + "</p>";
}

} // namespace

std::string TDesktop::ChannelPageContent(const TXMLChannel& channel)
{
    //: The heading of the channel page; %1 is the channel's title.
    std::string page = "<h2> " +
                       QCoreApplication::translate("ChannelPage", "Contents of the channel \"%1\"")
                           .arg(QString::fromStdString(HtmlEscape(channel.ShownTitle())))
                           .toStdString() +
                       "</h2>";
    for (int i = 0; i < channel.ArticleCount(); ++i) {
        const TXMLArticle* article = channel.Article(i);
        // A feed that escapes '&' twice leaves "&amp;" in the stored link.
        const std::string link = BrowserAddress(UnescapeAmpersands(article->Link()));
        const std::string href = IsWebOrMailAddress(link) ? " href=\"" + HtmlEscape(link) + "\"" : "";
        page += "<div class=\"article\">";
        page += "<h3 class=\"atitle\"><a" + href + ">" + HtmlEscape(article->Title()) + "</a></h3>";
        page += articleInfo(*article);
        // Relative addresses in the description are the article's own page's.
        page += "<p class=\"descr\">" + SanitizeHtmlFragment(article->Description(), link) + "</p>";
        page += enclosureList(*article);
        page += "</div>";
    }
    return page;
}
