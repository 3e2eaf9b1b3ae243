#include "decode/dmAtomDecoder.h"

#include "decode/dmRss1Decoder.h"
#include "decode/uHtmlText.h"
#include "decode/uUrlResolve.h"
#include "store/uHtml.h"

#include <QByteArray>

#include <libxml/tree.h>

#include <algorithm>
#include <cctype>

namespace {

const xmlChar* const Atom10Namespace = reinterpret_cast<const xmlChar*>("http://www.w3.org/2005/Atom");
const xmlChar* const Atom03Namespace = reinterpret_cast<const xmlChar*>("http://purl.org/atom/ns#");

const xmlChar* chars(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

std::string lowerTrimmed(std::string text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The elements of one Atom document: every name is looked up in the root's namespace.
class TAtomDocument {
public:
    TAtomDocument(xmlDoc* doc, std::string_view address)
        : FDoc(doc), FRoot(xmlDocGetRootElement(doc)), FAddress(address),
          FLegacy(xmlStrEqual(FRoot->ns->href, Atom03Namespace))
    {
    }

    std::unique_ptr<TXMLChannel> Channel() const
    {
        auto channel = std::make_unique<TXMLChannel>(plainText(child(FRoot, "title")), alternateLink(FRoot),
                                                     plainText(child(FRoot, FLegacy ? "tagline" : "subtitle")),
                                                     TRSS1Decoder::UnknownRssLink);
        for (xmlNode* entry = FRoot->children; entry; entry = entry->next)
            if (isAtom(entry, "entry"))
                channel->AddArticle(plainText(child(entry, "title")), entryLink(entry), description(entry), asNew);
        return channel;
    }

private:
    enum class TTextKind { Text, Html, Xhtml, Unusable };

    bool isAtom(const xmlNode* node, const char* localName) const
    {
        return node->type == XML_ELEMENT_NODE && node->ns && xmlStrEqual(node->ns->href, FRoot->ns->href) &&
               xmlStrEqual(node->name, chars(localName));
    }

    xmlNode* child(xmlNode* parent, const char* localName) const
    {
        for (xmlNode* node = parent->children; node; node = node->next)
            if (isAtom(node, localName))
                return node;
        return nullptr;
    }

    // ---- links ----

    // The base address that applies to element: the document's address with every
    // xml:base from the root down to element itself resolved in turn.
    std::string baseOf(xmlNode* element) const
    {
        std::vector<std::string> bases;
        for (xmlNode* node = element; node && node->type == XML_ELEMENT_NODE; node = node->parent)
            if (xmlChar* base = xmlGetNsProp(node, chars("base"), XML_XML_NAMESPACE)) {
                bases.emplace_back(reinterpret_cast<const char*>(base));
                xmlFree(base);
            }
        std::string resolved = FAddress;
        for (auto base = bases.rbegin(); base != bases.rend(); ++base)
            resolved = ResolveUrl(*base, resolved);
        return resolved;
    }

    static bool isAlternate(xmlNode* link)
    {
        const std::string rel = lowerTrimmed(xml::Attribute(link, "rel"));
        return rel.empty() || rel == "alternate" || rel == "http://www.iana.org/assignments/relation/alternate";
    }

    // The href of the parent's `link` that points to its page: rel="alternate" or no rel,
    // type="text/html" preferred among several; empty when there is none.
    std::string alternateLink(xmlNode* parent) const
    {
        xmlNode* chosen = nullptr;
        for (xmlNode* node = parent->children; node; node = node->next) {
            if (!isAtom(node, "link") || !isAlternate(node) || !xmlHasProp(node, chars("href")))
                continue;
            if (lowerTrimmed(xml::Attribute(node, "type")) == "text/html") {
                chosen = node;
                break;
            }
            if (!chosen)
                chosen = node;
        }
        return chosen ? ResolveUrl(xml::Attribute(chosen, "href"), baseOf(chosen)) : std::string();
    }

    // An entry without a page link points to its id when that is a web address.
    std::string entryLink(xmlNode* entry) const
    {
        std::string link = alternateLink(entry);
        if (!link.empty())
            return link;
        std::string id = directText(child(entry, "id"));
        id = ResolveUrl(id, {}); // trims
        return IsHttpUrl(id) ? id : std::string();
    }

    // ---- text constructs ----

    TTextKind kindOf(xmlNode* element) const
    {
        if (xmlHasProp(element, chars("src")))
            return TTextKind::Unusable; // content kept elsewhere
        const std::string type = lowerTrimmed(xml::Attribute(element, "type"));
        if (FLegacy) {
            // Atom 0.3: a MIME type, and a mode saying how the content is carried.
            const bool markup = type == "text/html" || type == "application/xhtml+xml";
            const std::string mode = lowerTrimmed(xml::Attribute(element, "mode"));
            if (mode == "escaped" || mode == "base64")
                return markup ? TTextKind::Html : TTextKind::Text;
            return markup ? TTextKind::Xhtml : TTextKind::Text;
        }
        if (type.empty() || type == "text" || type == "text/plain")
            return TTextKind::Text;
        if (type == "html" || type == "text/html")
            return TTextKind::Html;
        if (type == "xhtml" || type == "application/xhtml+xml")
            return TTextKind::Xhtml;
        return type.starts_with("text/") ? TTextKind::Text : TTextKind::Unusable;
    }

    // Text and CDATA children in order; entities other than the predefined ones add nothing.
    static std::string directText(xmlNode* element)
    {
        std::string text;
        for (xmlNode* node = element ? element->children : nullptr; node; node = node->next)
            if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content)
                text += reinterpret_cast<const char*>(node->content);
        return text;
    }

    // Text and CDATA of every descendant in document order. Entity references are not
    // followed: their replacement text could grow without bound.
    static std::string descendantText(xmlNode* element)
    {
        std::string text;
        xmlNode* node = element->children;
        while (node) {
            if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content)
                text += reinterpret_cast<const char*>(node->content);
            if (node->type == XML_ELEMENT_NODE && node->children) {
                node = node->children;
                continue;
            }
            while (node != element && !node->next)
                node = node->parent;
            node = node == element ? nullptr : node->next;
        }
        return text;
    }

    // Text of a legacy construct, decoded when it is sent as base64.
    std::string characters(xmlNode* element) const
    {
        std::string text = directText(element);
        if (FLegacy && lowerTrimmed(xml::Attribute(element, "mode")) == "base64")
            text = QByteArray::fromBase64(QByteArray::fromStdString(text)).toStdString();
        return text;
    }

    // The element holding an xhtml construct's markup: its `div`, else (Atom 0.3 inline
    // markup) the element itself.
    static xmlNode* xhtmlContainer(xmlNode* element)
    {
        for (xmlNode* node = element->children; node; node = node->next)
            if (node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, chars("div")))
                return node;
        return element;
    }

    std::string innerMarkup(xmlNode* element) const
    {
        xmlBuffer* buffer = xmlBufferCreate();
        if (!buffer)
            return {};
        for (xmlNode* node = element->children; node; node = node->next)
            xmlNodeDump(buffer, FDoc, node, 0, 0);
        std::string markup(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
        xmlBufferFree(buffer);
        return markup;
    }

    // A text construct as plain text (titles, the channel's description).
    std::string plainText(xmlNode* element) const
    {
        if (!element)
            return {};
        switch (kindOf(element)) {
        case TTextKind::Text: return characters(element);
        case TTextKind::Html: return HtmlToText(characters(element));
        case TTextKind::Xhtml: return descendantText(xhtmlContainer(element));
        case TTextKind::Unusable: break;
        }
        return {};
    }

    // A text construct as HTML (article descriptions).
    std::string html(xmlNode* element) const
    {
        if (!element)
            return {};
        switch (kindOf(element)) {
        case TTextKind::Text: return HtmlEscape(characters(element));
        case TTextKind::Html: return characters(element);
        case TTextKind::Xhtml: return innerMarkup(xhtmlContainer(element));
        case TTextKind::Unusable: break;
        }
        return {};
    }

    std::string description(xmlNode* entry) const
    {
        std::string content = html(child(entry, "content"));
        return content.empty() ? html(child(entry, "summary")) : content;
    }

    xmlDoc* FDoc;
    xmlNode* FRoot;
    std::string FAddress;
    bool FLegacy;
};

} // namespace

bool TAtomDecoder::IsAtomRoot(const xmlNode* root)
{
    return root && root->type == XML_ELEMENT_NODE && root->ns && xmlStrEqual(root->name, chars("feed")) &&
           (xmlStrEqual(root->ns->href, Atom10Namespace) || xmlStrEqual(root->ns->href, Atom03Namespace));
}

void TAtomDecoder::DecodeDocument(xmlDoc* doc, std::string_view baseAddress, std::unique_ptr<TXMLChannel>& channel)
{
    channel.reset();
    if (IsAtomRoot(xmlDocGetRootElement(doc)))
        channel = TAtomDocument(doc, baseAddress).Channel();
}

bool TAtomDecoder::Decode(std::string_view text, std::unique_ptr<TXMLChannel>& channel)
{
    return Decode(text, {}, channel);
}

bool TAtomDecoder::Decode(std::string_view text, std::string_view baseAddress, std::unique_ptr<TXMLChannel>& channel)
{
    channel.reset();
    try {
        xml::DocPtr doc = xml::ParseMemory(StripByteOrderMark(text));
        DecodeDocument(doc.get(), baseAddress, channel);
    } catch (...) {
        channel.reset(); // a document that cannot be read gives no channel
    }
    return channel == nullptr;
}
