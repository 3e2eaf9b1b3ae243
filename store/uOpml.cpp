#include "store/uOpml.h"

#include "store/uAddressLogin.h"
#include "store/uAtomicFile.h"
#include "store/uFolderTree.h"
#include "store/uXml.h"

#include <libxml/tree.h>

#include <QCoreApplication>
#include <QString>
#include <QUrl>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unordered_set>

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

std::string trimmed(const std::string& text)
{
    constexpr const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string firstNonBlank(std::initializer_list<std::string> candidates)
{
    for (const std::string& candidate : candidates)
        if (std::string text = trimmed(candidate); !text.empty())
            return text;
    return {};
}

TOpmlOutline outlineOf(xmlNode* element, const TFolderPath& folderPath)
{
    TOpmlOutline outline;
    outline.FolderPath = folderPath;
    outline.XmlUrl = trimmed(xml::Attribute(element, "xmlUrl"));
    outline.HtmlUrl = trimmed(xml::Attribute(element, "htmlUrl"));
    outline.Title = firstNonBlank({xml::Attribute(element, "title"), xml::Attribute(element, "text"), outline.XmlUrl});
    return outline;
}

xml::DocPtr parseOpml(std::string_view bytes)
{
    xml::DocPtr doc;
    try {
        doc = xml::ParseMemory(bytes);
    } catch (const xml::ParseError& error) {
        throw EOpmlError(std::string("Not well-formed XML: ") + error.what());
    }
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || xml::NodeName(root) != "opml")
        throw EOpmlError("Not an OPML document: the root element is <" + (root ? xml::NodeName(root) : "") + ">");
    return doc;
}

// RFC 822 date and time in UTC, with English names whatever the locale.
std::string rfc822Date(std::time_t time)
{
    static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &time);
#else
    gmtime_r(&time, &utc);
#endif
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.tm_wday], utc.tm_mday,
                  months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

void setAttribute(xmlNode* element, const char* name, const std::string& value)
{
    xmlNewProp(element, X(name), X(ValidUtf8(value).c_str()));
}

// Goes through the elements below `parent` in document order, with the folders around them.
void readOutlines(xmlNode* parent, TFolderPath& path, TOpmlList& list)
{
    for (xmlNode* child = parent->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        std::string folder;
        if (xml::IsElementNamed(child, "outline")) {
            if (xmlHasProp(child, X("xmlUrl")))
                list.Outlines.push_back(outlineOf(child, path));
            else
                folder = firstNonBlank({xml::Attribute(child, "text"), xml::Attribute(child, "title")});
        }
        const bool isFolder = !folder.empty();
        if (isFolder) {
            path.push_back(std::move(folder));
            list.Folders.push_back(path);
        }
        readOutlines(child, path, list);
        if (isFolder)
            path.pop_back();
    }
}

void addChannelOutline(xmlNode* parent, const TOpmlOutline& channel)
{
    xmlNode* outline = xmlNewChild(parent, nullptr, X("outline"), nullptr);
    setAttribute(outline, "type", "rss");
    setAttribute(outline, "text", channel.Title);
    setAttribute(outline, "title", channel.Title);
    setAttribute(outline, "xmlUrl", channel.XmlUrl);
    if (!channel.HtmlUrl.empty())
        setAttribute(outline, "htmlUrl", channel.HtmlUrl);
}

std::string serialized(xmlDoc* doc)
{
    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &bytes, &size, "UTF-8", 1);
    if (!bytes || size <= 0) {
        xmlFree(bytes);
        throw EOpmlError("The OPML document could not be serialized");
    }
    std::string result(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    xmlFree(bytes);
    return result;
}

} // namespace

TOpmlList ReadOpml(std::string_view bytes)
{
    const xml::DocPtr doc = parseOpml(bytes);
    TOpmlList list;
    TFolderPath path;
    readOutlines(xmlDocGetRootElement(doc.get()), path, list);
    return list;
}

TOpmlList ReadOpmlFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EOpmlError("Cannot open " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        throw EOpmlError("Cannot read " + path);
    return ReadOpml(bytes.str());
}

bool IsWebAddress(const std::string& address)
{
    const QUrl url(QString::fromStdString(address));
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

TOpmlSelection SelectNewChannels(const TOpmlList& list, const std::vector<std::string>& subscribedAddresses,
                                 const std::vector<std::string>& intoFolder)
{
    const TFolderPath into = NormalizedFolderPath(intoFolder);
    const auto underInto = [&](const TFolderPath& path) {
        TFolderPath whole = into;
        whole.insert(whole.end(), path.begin(), path.end());
        return whole;
    };
    const std::unordered_set<std::string> subscribed(subscribedAddresses.begin(), subscribedAddresses.end());
    std::unordered_set<std::string> seen;
    TOpmlSelection selection;
    for (const TOpmlOutline& outline : list.Outlines) {
        if (!IsWebAddress(outline.XmlUrl)) {
            ++selection.Skipped.NotWebAddress;
        } else if (subscribed.contains(outline.XmlUrl)) {
            ++selection.Skipped.AlreadySubscribed;
        } else if (!seen.insert(outline.XmlUrl).second) {
            ++selection.Skipped.RepeatedInFile;
        } else {
            selection.NewChannels.push_back(outline);
            selection.NewChannels.back().FolderPath = underInto(outline.FolderPath);
        }
    }
    if (!into.empty())
        selection.Folders.push_back(into);
    for (const TFolderPath& folder : list.Folders)
        selection.Folders.push_back(underInto(folder));
    return selection;
}

std::unique_ptr<TXMLChannel> ChannelFromOutline(const TOpmlOutline& outline)
{
    const std::string& link = IsWebAddress(outline.HtmlUrl) ? outline.HtmlUrl : outline.XmlUrl;
    // The description until the first refresh brings the feed's own.
    const std::string description = QCoreApplication::translate("Opml", "Unknown").toStdString();
    auto channel = std::make_unique<TXMLChannel>(outline.Title, link, description, outline.XmlUrl);
    channel->SetFolderPath(outline.FolderPath);
    return channel;
}

TOpmlOutline OutlineFromChannel(const TXMLChannel& channel)
{
    const bool ownHomeLink = !channel.Link().empty() && channel.Link() != channel.RssLink();
    // A login written into an address never goes into the file.
    return {AddressWithoutLogin(channel.ShownTitle()), AddressWithoutLogin(channel.RssLink()),
            ownHomeLink ? AddressWithoutLogin(channel.Link()) : std::string(), channel.FolderPath()};
}

std::string OpmlDocument(const std::vector<TOpmlOutline>& channels, std::time_t created,
                         const std::vector<TFolderRecord>& folders)
{
    xml::InitializeLibrary();
    xml::DocPtr doc(xmlNewDoc(X("1.0")));
    xmlNode* root = xmlNewDocNode(doc.get(), nullptr, X("opml"), nullptr);
    xmlDocSetRootElement(doc.get(), root);
    xmlNewProp(root, X("version"), X("2.0"));
    xmlNode* head = xmlNewChild(root, nullptr, X("head"), nullptr);
    AddTextElement(doc.get(), head, "title", QCoreApplication::translate("Opml", "Zorvane channels").toStdString());
    AddTextElement(doc.get(), head, "dateCreated", rfc822Date(created));
    std::vector<xmlNode*> parents = {xmlNewChild(root, nullptr, X("body"), nullptr)};
    std::vector<const TFolderPath*> paths;
    paths.reserve(channels.size());
    for (const TOpmlOutline& channel : channels)
        paths.push_back(&channel.FolderPath);
    WalkFolderTree(*BuildFolderTree(folders, paths),
                   {.FolderStart =
                        [&](const TFolderNode& folder) {
                            xmlNode* outline = xmlNewChild(parents.back(), nullptr, X("outline"), nullptr);
                            setAttribute(outline, "text", folder.Name);
                            setAttribute(outline, "title", folder.Name);
                            parents.push_back(outline);
                        },
                    .Channel = [&](std::size_t i) { addChannelOutline(parents.back(), channels[i]); },
                    .FolderEnd = [&](const TFolderNode&) { parents.pop_back(); }});
    return serialized(doc.get());
}

void SaveOpmlFile(const std::string& path, const std::vector<TOpmlOutline>& channels,
                  const std::vector<TFolderRecord>& folders)
{
    WriteFileAtomically(path, OpmlDocument(channels, std::time(nullptr), folders));
}
