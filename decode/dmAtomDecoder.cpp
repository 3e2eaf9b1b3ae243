#include "decode/dmAtomDecoder.h"

#include "decode/dmRss1Decoder.h"
#include "decode/uBase64.h"
#include "decode/uHtmlText.h"
#include "decode/uItemDetails.h"
#include "decode/uUrlResolve.h"
#include "store/uHtml.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

const xmlChar* const Atom10Namespace = reinterpret_cast<const xmlChar*>("http://www.w3.org/2005/Atom");
const xmlChar* const Atom03Namespace = reinterpret_cast<const xmlChar*>("http://purl.org/atom/ns#");

const xmlChar* chars(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The value of attribute name, read in place when the parser left it as one text node
// (else copied into spare); empty when there is no such attribute.
std::string_view attributeText(xmlNode* element, const char* name, std::string& spare)
{
    const xmlAttr* attribute = xmlHasProp(element, chars(name));
    if (!attribute || !attribute->children)
        return {};
    const xmlNode* value = attribute->children;
    if (value->type == XML_TEXT_NODE && !value->next && value->content)
        return reinterpret_cast<const char*>(value->content);
    spare = xml::Attribute(element, name);
    return spare;
}

// True when attribute name, blanks around it ignored, equals one of the lower-case
// values without regard to case.
bool attributeIs(xmlNode* element, const char* name, std::initializer_list<std::string_view> values)
{
    std::string spare;
    const std::string_view text = trimmed(attributeText(element, name, spare));
    for (std::string_view value : values)
        if (text.size() == value.size() &&
            std::equal(text.begin(), text.end(), value.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            return true;
    return false;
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
        const std::string feedAuthors = authors(FRoot);
        for (xmlNode* entry = FRoot->children; entry; entry = entry->next) {
            if (!isAtom(entry, "entry"))
                continue;
            TXMLArticle* article =
                channel->AddArticle(plainText(child(entry, "title")), entryLink(entry), description(entry), asNew);
            article->SetDate(date(entry));
            std::string names = authors(entry);
            article->SetAuthor(names.empty() ? feedAuthors : std::move(names));
            article->SetEnclosures(enclosures(entry));
        }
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

    static bool hasXmlBase(xmlNode* element)
    {
        return xmlHasNsProp(element, chars("base"), XML_XML_NAMESPACE) != nullptr;
    }

    // The base address that applies to element: the document's address with every
    // xml:base from the root down to element itself resolved in turn.
    const std::string& baseOf(xmlNode* element) const
    {
        for (xmlNode* node = element; node && node->type == XML_ELEMENT_NODE; node = node->parent)
            if (hasXmlBase(node))
                return baseSetBy(node);
        return FAddress;
    }

    // The base address element's own xml:base gives; each one is resolved once.
    const std::string& baseSetBy(xmlNode* element) const
    {
        const auto known = FBases.find(element);
        if (known != FBases.end())
            return known->second;
        xmlChar* base = xmlGetNsProp(element, chars("base"), XML_XML_NAMESPACE);
        std::string resolved = ResolveUrl(base ? reinterpret_cast<const char*>(base) : "", baseOf(element->parent));
        xmlFree(base);
        return FBases.emplace(element, std::move(resolved)).first->second;
    }

    static bool isAlternate(xmlNode* link)
    {
        return !xmlHasProp(link, chars("rel")) ||
               attributeIs(link, "rel", {"", "alternate", "http://www.iana.org/assignments/relation/alternate"});
    }

    // The href of the parent's `link` that points to its page: rel="alternate" or no rel,
    // type="text/html" preferred among several; empty when there is none.
    std::string alternateLink(xmlNode* parent) const
    {
        xmlNode* chosen = nullptr;
        for (xmlNode* node = parent->children; node; node = node->next) {
            if (!isAtom(node, "link") || !isAlternate(node) || !xmlHasProp(node, chars("href")))
                continue;
            if (attributeIs(node, "type", {"text/html"})) {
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

    // ---- dates, authors, enclosures ----

    // Published, else updated (Atom 0.3: issued, modified, created), else a Dublin Core date.
    std::int64_t date(xmlNode* entry) const
    {
        std::vector<std::string> dates;
        for (const char* name : {"published", "issued", "updated", "modified", "created"})
            if (xmlNode* element = child(entry, name))
                dates.push_back(directText(element));
        for (xmlNode* element : itemdetails::NamespacedChildren(entry, itemdetails::DublinCoreNamespace, "date"))
            dates.push_back(directText(element));
        return itemdetails::FirstDate(dates);
    }

    // The names of the element's authors, joined.
    std::string authors(xmlNode* parent) const
    {
        std::vector<std::string> names;
        for (xmlNode* node = parent->children; node; node = node->next)
            if (isAtom(node, "author"))
                names.push_back(itemdetails::AuthorName(directText(child(node, "name"))));
        return itemdetails::JoinedNames(names);
    }

    std::vector<TEnclosure> enclosures(xmlNode* entry) const
    {
        std::vector<TEnclosure> found;
        for (xmlNode* node = entry->children; node; node = node->next) {
            if (!isAtom(node, "link") || !attributeIs(node, "rel", {"enclosure"}) || !xmlHasProp(node, chars("href")))
                continue;
            found.push_back({ResolveUrl(xml::Attribute(node, "href"), baseOf(node)), xml::Attribute(node, "type"),
                             itemdetails::ByteCount(xml::Attribute(node, "length"))});
        }
        return found;
    }

    // ---- text constructs ----

    TTextKind kindOf(xmlNode* element) const
    {
        if (xmlHasProp(element, chars("src")))
            return TTextKind::Unusable; // content kept elsewhere
        if (FLegacy) {
            // Atom 0.3: a MIME type, and a mode saying how the content is carried.
            const bool markup = attributeIs(element, "type", {"text/html", "application/xhtml+xml"});
            if (attributeIs(element, "mode", {"escaped", "base64"}))
                return markup ? TTextKind::Html : TTextKind::Text;
            return markup ? TTextKind::Xhtml : TTextKind::Text;
        }
        if (!xmlHasProp(element, chars("type")) || attributeIs(element, "type", {"", "text", "text/plain"}))
            return TTextKind::Text;
        if (attributeIs(element, "type", {"html", "text/html"}))
            return TTextKind::Html;
        if (attributeIs(element, "type", {"xhtml", "application/xhtml+xml"}))
            return TTextKind::Xhtml;
        std::string spare;
        return trimmed(attributeText(element, "type", spare)).starts_with("text/") ? TTextKind::Text : TTextKind::Unusable;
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
        forEachDescendant(element, [&text](xmlNode* node) {
            if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content)
                text += reinterpret_cast<const char*>(node->content);
        });
        return text;
    }

    // Calls visit for every node below element, in document order, without recursion
    // (element children only: entity references are not entered).
    template <typename Visit>
    static void forEachDescendant(xmlNode* element, Visit visit)
    {
        xmlNode* node = element->children;
        while (node) {
            visit(node);
            if (node->type == XML_ELEMENT_NODE && node->children) {
                node = node->children;
                continue;
            }
            while (node != element && !node->next)
                node = node->parent;
            node = node == element ? nullptr : node->next;
        }
    }

    // Text of a legacy construct, decoded when it is sent as base64.
    std::string characters(xmlNode* element) const
    {
        std::string text = directText(element);
        if (FLegacy && attributeIs(element, "mode", {"base64"}))
            text = DecodeBase64Leniently(text);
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

    // A CDATA section inside xhtml content is text: it becomes a text node, which the
    // serializer escapes, rather than markup an HTML reader would parse.
    static void cdataToText(xmlNode* element)
    {
        std::vector<xmlNode*> sections;
        forEachDescendant(element, [&sections](xmlNode* node) {
            if (node->type == XML_CDATA_SECTION_NODE)
                sections.push_back(node);
        });
        for (xmlNode* section : sections) {
            xmlNode* text = xmlNewDocTextLen(section->doc, section->content, xmlStrlen(section->content));
            if (!text)
                throw std::bad_alloc();
            xmlReplaceNode(section, text);
            xmlFreeNode(section);
        }
    }

    std::string innerMarkup(xmlNode* element) const
    {
        cdataToText(element);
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
    mutable std::unordered_map<xmlNode*, std::string> FBases; // by the element carrying the xml:base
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
