#include "decode/uHtmlText.h"

#include <libxml/HTMLparser.h>

xml::DocPtr ParseHtml(std::string_view bytes, const char* encoding)
{
    xml::InitializeLibrary();
    if (bytes.empty())
        return nullptr;
    htmlDocPtr doc = htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding,
                                    HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    return xml::DocPtr(doc);
}

std::string HtmlToText(std::string_view html)
{
    if (html.find_first_of("<&") == std::string_view::npos)
        return std::string(html);
    xml::DocPtr doc = ParseHtml(html, "UTF-8");
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    xmlChar* content = root ? xmlNodeGetContent(root) : nullptr;
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

namespace {

bool isNamed(const xmlNode* node, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0)
            return true;
    return false;
}

// The text of the nodes below `node`, a space where a block begins or ends.
void appendText(const xmlNode* node, std::string& text)
{
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            if (child->content)
                text += reinterpret_cast<const char*>(child->content);
            continue;
        }
        if (child->type != XML_ELEMENT_NODE || isNamed(child, {"script", "style", "noscript", "template", "head"}))
            continue;
        const bool block = isNamed(child, {"p", "br", "div", "li", "ul", "ol", "tr", "td", "th", "table", "h1", "h2",
                                           "h3", "h4", "h5", "h6", "blockquote", "pre", "hr", "dt", "dd", "figure",
                                           "figcaption", "section", "article", "header", "footer"});
        if (block)
            text += ' ';
        appendText(child, text);
        if (block)
            text += ' ';
    }
}

// Every run of white space (no-break spaces included) as one space, none at the ends.
std::string collapsedWhiteSpace(const std::string& text)
{
    std::string collapsed;
    collapsed.reserve(text.size());
    bool pendingSpace = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool noBreakSpace = c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0';
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || noBreakSpace) {
            pendingSpace = !collapsed.empty();
            i += noBreakSpace ? 1 : 0;
            continue;
        }
        if (pendingSpace)
            collapsed += ' ';
        pendingSpace = false;
        collapsed += c;
    }
    return collapsed;
}

// Where the text's maxCharacters-th character ends (UTF-8), or npos when it is shorter.
size_t endOfCharacters(const std::string& text, std::size_t maxCharacters)
{
    std::size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue; // a continuation byte
        if (characters++ == maxCharacters)
            return i;
    }
    return std::string::npos;
}

} // namespace

std::string HintText(std::string_view html, std::size_t maxCharacters)
{
    std::string text;
    if (html.find_first_of("<&") == std::string_view::npos) {
        text = std::string(html);
    } else if (xml::DocPtr doc = ParseHtml(html, "UTF-8")) {
        appendText(reinterpret_cast<xmlNode*>(doc.get()), text);
    }
    text = collapsedWhiteSpace(text);
    const size_t end = endOfCharacters(text, maxCharacters);
    if (end == std::string::npos)
        return text;
    // Back to the last word's end when it is within a fifth of the length.
    const size_t space = text.rfind(' ', end);
    const bool wordEndNear = space != std::string::npos && space > 0 && end - space <= end / 5;
    return text.substr(0, wordEndNear ? space : end) + "\u2026";
}
