#include "reading/uArticleText.h"

#include "reading/uReadingFilter.h"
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
    static constexpr std::array<std::string_view, 29> inlineElements = {
        "a",    "abbr", "b",      "bdi",    "big",  "bdo", "cite",   "code", "data", "del",
        "dfn",  "em",   "font",   "i",      "ins",  "kbd", "mark",   "q",    "s",    "samp",
        "small", "span", "strike", "strong", "sub", "sup", "time",   "tt",   "u"};
    return std::find(inlineElements.begin(), inlineElements.end(), name) != inlineElements.end()
           || name == "var" || name == "wbr";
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

bool isWordCharacter(char32_t c)
{
    if (c < 0x80)
        return std::isalnum(static_cast<int>(c)) != 0;
    return QChar::isLetterOrNumber(c);
}

// Appends a character in UTF-8; a lone surrogate becomes U+FFFD.
void appendUtf8(std::string& text, char32_t c)
{
    if (QChar::isSurrogate(c))
        c = 0xFFFD;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

TSearchWords::TSearchWords(const QString& text)
{
    const QString folded = FoldedForSearch(text);
    FFolded.reserve(static_cast<size_t>(folded.size()) + static_cast<size_t>(folded.size()) / 8);
    std::uint32_t wordStart = 0;
    bool inWord = false;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        char32_t c = folded.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < folded.size() && folded.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(folded.at(i), folded.at(i + 1));
            ++i;
        }
        const bool wordCharacter = isWordCharacter(c);
        const auto offset = static_cast<std::uint32_t>(FFolded.size());
        if (wordCharacter && !inWord)
            wordStart = offset;
        else if (!wordCharacter && inWord)
            FWords.emplace_back(wordStart, offset - wordStart);
        inWord = wordCharacter;
        appendUtf8(FFolded, c);
    }
    if (inWord)
        FWords.emplace_back(wordStart, static_cast<std::uint32_t>(FFolded.size()) - wordStart);
}

bool EndsWithinWord(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar last = text.back();
    if (last.isLowSurrogate() && text.size() > 1 && text.at(text.size() - 2).isHighSurrogate())
        return isWordCharacter(QChar::surrogateToUcs4(text.at(text.size() - 2), last));
    // A combining mark typed last belongs to the letter before it.
    if (last.category() == QChar::Mark_NonSpacing)
        return EndsWithinWord(text.chopped(1));
    return isWordCharacter(last.unicode());
}
