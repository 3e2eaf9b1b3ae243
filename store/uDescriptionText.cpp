#include "store/uDescriptionText.h"

#include "store/uHtmlAllowlist.h"
#include "store/uXml.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace {

// Elements inside a line of text: their text runs on with what stands around them.
bool isInlineElement(std::string_view name)
{
    static constexpr std::array<std::string_view, 31> inlineElements = {
        "a",     "abbr", "b",      "bdi",    "bdo", "big", "cite", "code", "data", "del", "dfn",
        "em",    "font", "i",      "ins",    "kbd", "mark", "q",   "s",    "samp", "small",
        "span",  "strike", "strong", "sub",  "sup", "time", "tt",  "u",    "var",  "wbr"};
    return std::find(inlineElements.begin(), inlineElements.end(), name) != inlineElements.end();
}

std::string lowered(const xmlChar* name)
{
    std::string text = name ? reinterpret_cast<const char*>(name) : "";
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// What the parser's events leave of the description: the shown text.
struct TTextCollector {
    std::string Text;
    int DroppedDepth = 0; // open elements whose content the page drops

    void Separate()
    {
        if (!Text.empty() && Text.back() != ' ')
            Text += ' ';
    }

    static TTextCollector& of(void* context) { return *static_cast<TTextCollector*>(context); }

    static void startElement(void* context, const xmlChar* name, const xmlChar**)
    {
        TTextCollector& collector = of(context);
        const std::string element = lowered(name);
        // The parser ends every element it starts, void ones at once.
        if (collector.DroppedDepth > 0 || html_allowlist::ElementRule(element) == html_allowlist::TElementRule::Drop) {
            ++collector.DroppedDepth;
            return;
        }
        if (!isInlineElement(element))
            collector.Separate();
    }

    static void endElement(void* context, const xmlChar* name)
    {
        TTextCollector& collector = of(context);
        if (collector.DroppedDepth > 0) {
            --collector.DroppedDepth;
            return;
        }
        if (!isInlineElement(lowered(name)))
            collector.Separate();
    }

    static void characters(void* context, const xmlChar* text, int length)
    {
        TTextCollector& collector = of(context);
        if (collector.DroppedDepth == 0)
            collector.Text.append(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
    }
};

struct PushParserDeleter {
    void operator()(htmlParserCtxt* context) const { htmlFreeParserCtxt(context); }
};

} // namespace

std::string DescriptionText(std::string_view html)
{
    if (html.find_first_of("<&") == std::string_view::npos)
        return std::string(html);
    xml::InitializeLibrary();
    htmlSAXHandler handler{};
    handler.startElement = &TTextCollector::startElement;
    handler.endElement = &TTextCollector::endElement;
    handler.characters = &TTextCollector::characters;
    handler.cdataBlock = &TTextCollector::characters;
    handler.ignorableWhitespace = &TTextCollector::characters;
    TTextCollector collector;
    std::unique_ptr<htmlParserCtxt, PushParserDeleter> context(
        htmlCreatePushParserCtxt(&handler, &collector, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8));
    if (!context)
        return std::string(html);
    htmlCtxtUseOptions(context.get(), HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    htmlParseChunk(context.get(), html.data(), static_cast<int>(html.size()), 1);
    while (!collector.Text.empty() && collector.Text.back() == ' ')
        collector.Text.pop_back();
    return std::move(collector.Text);
}

namespace {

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
    const std::string text = collapsedWhiteSpace(DescriptionText(html));
    const size_t end = endOfCharacters(text, maxCharacters);
    if (end == std::string::npos)
        return text;
    // Back to the last word's end when it is within a fifth of the length.
    const size_t space = text.rfind(' ', end);
    const bool wordEndNear = space != std::string::npos && space > 0 && end - space <= end / 5;
    return text.substr(0, wordEndNear ? space : end) + "\u2026";
}
