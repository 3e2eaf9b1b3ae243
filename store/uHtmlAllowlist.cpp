#include "store/uHtmlAllowlist.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace html_allowlist {

namespace {

using namespace std::string_view_literals;

// Each table is sorted, for binary search.
constexpr std::array kKeptElements = {
    "a"sv, "abbr"sv, "acronym"sv, "address"sv, "b"sv, "bdi"sv, "bdo"sv, "big"sv,
    "blockquote"sv, "br"sv, "caption"sv, "cite"sv, "code"sv, "col"sv, "colgroup"sv, "dd"sv,
    "del"sv, "dfn"sv, "div"sv, "dl"sv, "dt"sv, "em"sv, "figcaption"sv, "figure"sv, "h1"sv,
    "h2"sv, "h3"sv, "h4"sv, "h5"sv, "h6"sv, "hr"sv, "i"sv, "img"sv, "ins"sv, "kbd"sv, "li"sv,
    "mark"sv, "ol"sv, "p"sv, "pre"sv, "q"sv, "s"sv, "samp"sv, "small"sv, "span"sv, "strike"sv,
    "strong"sv, "sub"sv, "sup"sv, "table"sv, "tbody"sv, "td"sv, "tfoot"sv, "th"sv, "thead"sv,
    "time"sv, "tr"sv, "tt"sv, "u"sv, "ul"sv, "var"sv, "wbr"sv,
};

// Dropped with their content: raw-text and RCDATA elements (an engine reads their content
// as text up to the first matching end tag), scripts and styles, frames, embedded objects,
// forms and their controls, media, foreign content and the document head.
constexpr std::array kDroppedElements = {
    "applet"sv, "audio"sv, "button"sv, "canvas"sv, "datalist"sv, "form"sv, "frame"sv,
    "frameset"sv, "head"sv, "iframe"sv, "math"sv, "noembed"sv, "noframes"sv, "noscript"sv,
    "object"sv, "optgroup"sv, "option"sv, "plaintext"sv, "script"sv, "select"sv, "style"sv,
    "svg"sv, "template"sv, "textarea"sv, "title"sv, "video"sv, "xmp"sv,
};

constexpr std::array kVoidElements = {"br"sv, "col"sv, "hr"sv, "img"sv, "wbr"sv};

// Attributes any kept element may carry.
constexpr std::array kTextAttributes = {"dir"sv, "lang"sv, "title"sv};

struct TAttribute {
    std::string_view Element;
    std::string_view Name;
    TAttributeRule Rule;
};

// Sorted by element, then name.
constexpr std::array kElementAttributes = {
    TAttribute{"a", "href", TAttributeRule::WebOrMail},
    TAttribute{"blockquote", "cite", TAttributeRule::Web},
    TAttribute{"col", "span", TAttributeRule::Text},
    TAttribute{"colgroup", "span", TAttributeRule::Text},
    TAttribute{"del", "cite", TAttributeRule::Web},
    TAttribute{"del", "datetime", TAttributeRule::Text},
    TAttribute{"img", "alt", TAttributeRule::Text},
    TAttribute{"img", "height", TAttributeRule::Text},
    TAttribute{"img", "src", TAttributeRule::Web},
    TAttribute{"img", "width", TAttributeRule::Text},
    TAttribute{"ins", "cite", TAttributeRule::Web},
    TAttribute{"ins", "datetime", TAttributeRule::Text},
    TAttribute{"li", "value", TAttributeRule::Text},
    TAttribute{"ol", "reversed", TAttributeRule::Text},
    TAttribute{"ol", "start", TAttributeRule::Text},
    TAttribute{"ol", "type", TAttributeRule::Text},
    TAttribute{"q", "cite", TAttributeRule::Web},
    TAttribute{"td", "align", TAttributeRule::Text},
    TAttribute{"td", "colspan", TAttributeRule::Text},
    TAttribute{"td", "rowspan", TAttributeRule::Text},
    TAttribute{"td", "valign", TAttributeRule::Text},
    TAttribute{"th", "align", TAttributeRule::Text},
    TAttribute{"th", "colspan", TAttributeRule::Text},
    TAttribute{"th", "rowspan", TAttributeRule::Text},
    TAttribute{"th", "scope", TAttributeRule::Text},
    TAttribute{"th", "valign", TAttributeRule::Text},
    TAttribute{"time", "datetime", TAttributeRule::Text},
};

constexpr bool isSorted(const auto& table)
{
    return std::is_sorted(table.begin(), table.end());
}
static_assert(isSorted(kKeptElements) && isSorted(kDroppedElements) && isSorted(kVoidElements) &&
              isSorted(kTextAttributes));
static_assert(std::is_sorted(kElementAttributes.begin(), kElementAttributes.end(),
                             [](const TAttribute& a, const TAttribute& b) {
                                 return a.Element < b.Element || (a.Element == b.Element && a.Name < b.Name);
                             }));

// Longer than any name of the tables.
constexpr size_t kLongestName = 16;

std::string lowered(std::string_view name)
{
    std::string result(name.substr(0, kLongestName + 1));
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

bool contains(const auto& table, std::string_view name)
{
    return std::binary_search(table.begin(), table.end(), name);
}

} // namespace

TElementRule ElementRule(std::string_view element)
{
    const std::string name = lowered(element);
    if (contains(kKeptElements, name))
        return TElementRule::Keep;
    if (contains(kDroppedElements, name))
        return TElementRule::Drop;
    return TElementRule::Unwrap;
}

bool IsVoidElement(std::string_view element)
{
    return contains(kVoidElements, lowered(element));
}

TAttributeRule AttributeRule(std::string_view element, std::string_view attribute)
{
    const std::string elementName = lowered(element);
    const std::string name = lowered(attribute);
    if (contains(kTextAttributes, name))
        return TAttributeRule::Text;
    const auto found = std::find_if(kElementAttributes.begin(), kElementAttributes.end(),
                                    [&](const TAttribute& a) { return a.Element == elementName && a.Name == name; });
    return found == kElementAttributes.end() ? TAttributeRule::Refused : found->Rule;
}

} // namespace html_allowlist
