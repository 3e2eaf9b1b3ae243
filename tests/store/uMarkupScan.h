#pragma once
// Reads HTML as a browser's tokenizer would (tags, attributes with quoted or bare values,
// comments, character data) and reports the first thing a channel page must never hold:
// a raw-text or RCDATA element, an event handler attribute, a style or srcdoc attribute,
// or an element left open or closed out of order. Used by the tests and the fuzz target
// as an independent check of the sanitizer's output.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace markup_scan {

inline std::string Lowered(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

inline bool IsRawTextElement(std::string_view name)
{
    static constexpr std::array<std::string_view, 10> names = {
        "iframe", "noembed", "noframes", "noscript", "plaintext",
        "script", "style", "textarea", "title", "xmp"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

inline bool IsVoidElement(std::string_view name)
{
    static constexpr std::array<std::string_view, 14> names = {
        "area", "base", "br", "col", "embed", "hr", "img", "input",
        "link", "meta", "param", "source", "track", "wbr"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The first fault of the markup, empty when there is none. allowOuterDocument accepts the
// page's own html/head/title/link/meta frame around the content.
inline std::string MarkupFault(std::string_view html, bool allowOuterDocument = false)
{
    std::vector<std::string> open;
    size_t i = 0;
    const auto skipPast = [&](std::string_view end) {
        const size_t found = html.find(end, i);
        i = found == std::string_view::npos ? html.size() : found + end.size();
    };
    while (i < html.size()) {
        if (html[i] != '<') {
            ++i;
            continue;
        }
        ++i;
        if (html.substr(i, 3) == "!--") {
            i += 3;
            skipPast("-->");
            continue;
        }
        if (i < html.size() && (html[i] == '!' || html[i] == '?')) {
            skipPast(">");
            continue;
        }
        const bool endTag = i < html.size() && html[i] == '/';
        if (endTag)
            ++i;
        if (i >= html.size() || !std::isalpha(static_cast<unsigned char>(html[i])))
            continue; // a '<' that starts no tag is text
        const size_t nameStart = i;
        while (i < html.size() && !IsSpace(html[i]) && html[i] != '/' && html[i] != '>')
            ++i;
        const std::string name = Lowered(html.substr(nameStart, i - nameStart));
        const bool outerFrame = allowOuterDocument && (name == "html" || name == "head" || name == "title" ||
                                                       name == "body" || name == "link" || name == "meta");
        if (IsRawTextElement(name) && !outerFrame)
            return "raw-text element <" + name + ">";
        // Attributes up to the end of the tag.
        while (i < html.size() && html[i] != '>') {
            if (IsSpace(html[i]) || html[i] == '/') {
                ++i;
                continue;
            }
            const size_t attributeStart = i;
            ++i; // a first '=' belongs to the name
            while (i < html.size() && !IsSpace(html[i]) && html[i] != '/' && html[i] != '>' && html[i] != '=')
                ++i;
            const std::string attribute = Lowered(html.substr(attributeStart, i - attributeStart));
            if (!endTag && (attribute.rfind("on", 0) == 0 || attribute == "style" || attribute == "srcdoc"))
                return "attribute " + attribute + " on <" + name + ">";
            while (i < html.size() && IsSpace(html[i]))
                ++i;
            if (i >= html.size() || html[i] != '=')
                continue;
            ++i;
            while (i < html.size() && IsSpace(html[i]))
                ++i;
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                const char quote = html[i++];
                const size_t close = html.find(quote, i);
                i = close == std::string_view::npos ? html.size() : close + 1;
            } else {
                while (i < html.size() && !IsSpace(html[i]) && html[i] != '>')
                    ++i;
            }
        }
        ++i; // '>'
        if (outerFrame || IsVoidElement(name))
            continue;
        if (!endTag) {
            open.push_back(name);
        } else if (open.empty() || open.back() != name) {
            return "</" + name + "> closes " + (open.empty() ? std::string("nothing") : "<" + open.back() + ">");
        } else {
            open.pop_back();
        }
    }
    if (!open.empty())
        return "<" + open.back() + "> left open";
    return {};
}

} // namespace markup_scan
