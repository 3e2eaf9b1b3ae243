#include "store/dmDesktop.h"

#include "platform/uProgramDir.h"
#include "store/uHtml.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <unordered_set>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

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

std::string systemMessage(const std::string& what, const std::string& path, int error)
{
    return what + " " + path + ": " + std::strerror(error);
}

// Writes bytes to path through a temporary file in the same folder, so that a crash or a
// full disk never leaves a half-written file in its place.
void writeFileAtomically(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        throw EDocumentError(systemMessage("Cannot create", temporary, errno));
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
#ifndef _WIN32
    written = ::fsync(fileno(file)) == 0 && written;
#endif
    const int writeError = errno;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        std::remove(temporary.c_str());
        throw EDocumentError(systemMessage("Cannot write", temporary, writeError));
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        throw EDocumentError("Cannot replace " + path + ": " + error.message());
    }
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

} // namespace

std::int32_t StrToIntDef(const std::string& text, std::int32_t fallback)
{
    std::int32_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto [ptr, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || ptr != end || begin == end)
        return fallback;
    return value;
}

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
    xmlNode* root = xmlNewDocNode(FDocument.get(), nullptr, X("zorvane"), nullptr);
    xmlDocSetRootElement(FDocument.get(), root);
}

xmlNode* TDesktop::desktopElement() const
{
    xmlNode* root = xmlDocGetRootElement(FDocument.get());
    xmlNode* desktop = xml::FirstChildElement(root, "desktop");
    if (!desktop)
        desktop = xmlNewChild(root, nullptr, X("desktop"), nullptr);
    return desktop;
}

bool TDesktop::LoadDocument()
{
    FKeptAside.clear();
    std::error_code error;
    if (fs::exists(FDocumentFileName, error)) {
        try {
            FDocument = xml::ParseFile(FDocumentFileName);
        } catch (const std::exception& parseError) {
            createEmptyDocument();
            desktopElement();
            FUnreadableFileInPlace = true;
            keepUnreadableFileAside();
            throw EDocumentError(FDocumentFileName + ": " + parseError.what());
        }
    } else {
        createEmptyDocument();
    }
    xml::ForEachDescendant(desktopElement(), "channel",
                           [this](xmlNode* element) { reportChannel(element); });
    return true;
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

void TDesktop::reportChannel(xmlNode* element)
{
    auto channel = std::make_unique<TXMLChannel>(
        GetElementText(element, "title"), GetElementText(element, "link"),
        GetElementText(element, "desc"), GetElementText(element, "rsslink"));
    channel->SetAutoLoad(StrToIntDef(xml::Attribute(element, "autoload"), 0));
    xml::ForEachDescendant(element, "article", [&](xmlNode* article) {
        if (channel->ArticleCount() >= ArticleLoadLimit)
            return;
        channel->AddArticle(GetElementText(article, "title"), GetElementText(article, "link"),
                            GetElementText(article, "description"),
                            statusFromAttribute(xml::Attribute(article, "status")));
    });
    if (FOnChannelLoaded)
        FOnChannelLoaded(-1, std::move(channel));
}

void TDesktop::ClearChannels()
{
    std::vector<xmlNode*> channels;
    xml::ForEachDescendant(desktopElement(), "channel",
                           [&](xmlNode* element) { channels.push_back(element); });
    // Last first: a channel nested in another is freed before its ancestor.
    for (auto it = channels.rbegin(); it != channels.rend(); ++it) {
        xmlUnlinkNode(*it);
        xmlFreeNode(*it);
    }
}

xmlNode* TDesktop::StoreChannel(const TXMLChannel& channel)
{
    xmlDoc* doc = FDocument.get();
    xmlNode* element = xmlNewDocNode(doc, nullptr, X("channel"), nullptr);
    xmlAddChild(desktopElement(), element);
    AddTextElement(doc, element, "title", channel.Title());
    AddTextElement(doc, element, "link", channel.Link());
    AddTextElement(doc, element, "desc", channel.Description());
    AddTextElement(doc, element, "rsslink", channel.RssLink());
    xmlSetProp(element, X("autoload"), X(std::to_string(channel.AutoLoad()).c_str()));
    for (int i = 0; i < channel.ArticleCount(); ++i) {
        const TXMLArticle* article = channel.Article(i);
        xmlNode* articleElement = xmlNewChild(element, nullptr, X("article"), nullptr);
        xmlSetProp(articleElement, X("status"), X(statusText(article->Status())));
        AddTextElement(doc, articleElement, "title", article->Title());
        AddTextElement(doc, articleElement, "link", article->Link());
        AddTextElement(doc, articleElement, "description", article->Description());
    }
    return element;
}

std::string TDesktop::SerializeDocument()
{
    xmlBuffer* buffer = xmlBufferCreate();
    xmlSaveCtxt* save = xmlSaveToBuffer(buffer, "windows-1250", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    if (!save) {
        xmlBufferFree(buffer);
        throw EDocumentError("The windows-1250 encoding is not available");
    }
    xmlSaveSetEscape(save, escapeTextContent);
    replaceEntityReferences(xmlDocGetRootElement(FDocument.get()));
    xmlSaveTree(save, xmlDocGetRootElement(FDocument.get()));
    if (xmlSaveClose(save) < 0) {
        xmlBufferFree(buffer);
        throw EDocumentError("The document could not be encoded in windows-1250");
    }
    std::string bytes = Declaration;
    bytes.append(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                 static_cast<size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return bytes;
}

bool TDesktop::SaveDocument()
{
    if (FUnreadableFileInPlace) {
        keepUnreadableFileAside();
        if (FUnreadableFileInPlace)
            throw EDocumentError("The unreadable " + FDocumentFileName +
                                 " could not be kept aside; it was not overwritten");
    }
    writeFileAtomically(FDocumentFileName, SerializeDocument());
    return true;
}

void TDesktop::MergeChannel(TXMLChannel& stored, const TXMLChannel& fresh)
{
    for (int i = 0; i < stored.ArticleCount(); ++i)
        if (stored.Article(i)->Status() == asNew)
            stored.Article(i)->SetStatus(asUnread);

    std::unordered_set<std::string> knownLinks;
    for (int i = 0; i < stored.ArticleCount(); ++i)
        knownLinks.insert(stored.Article(i)->Link());
    // Last to first, each to the top: the new articles end up in the feed's own order.
    for (int i = fresh.ArticleCount() - 1; i >= 0; --i) {
        const TXMLArticle* article = fresh.Article(i);
        if (knownLinks.insert(article->Link()).second)
            stored.InsertArticle(0, article->Title(), article->Link(), article->Description(), asNew);
    }
}

std::string TDesktop::ChannelPageContent(const TXMLChannel& channel)
{
    std::string page = "<h2> Obsah kanálu \"" + HtmlEscape(channel.Title()) + "\"</h2>";
    for (int i = 0; i < channel.ArticleCount(); ++i) {
        const TXMLArticle* article = channel.Article(i);
        // A feed that escapes '&' twice leaves "&amp;" in the stored link.
        const std::string link = BrowserAddress(UnescapeAmpersands(article->Link()));
        const std::string href = IsWebOrMailAddress(link) ? " href=\"" + HtmlEscape(link) + "\"" : "";
        page += "<div class=\"article\">";
        page += "<h3 class=\"atitle\"><a" + href + ">" + HtmlEscape(article->Title()) + "</a></h3>";
        page += "<p class=\"descr\">" + SanitizeHtmlFragment(article->Description()) + "</p>";
        page += "</div>";
    }
    return page;
}
