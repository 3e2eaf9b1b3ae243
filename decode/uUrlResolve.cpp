#include "decode/uUrlResolve.h"

#include <libxml/uri.h>
#include <libxml/xmlmemory.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

struct XmlCharDeleter {
    void operator()(xmlChar* text) const { xmlFree(text); }
};
using XmlCharPtr = std::unique_ptr<xmlChar, XmlCharDeleter>;

const xmlChar* chars(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// True when text starts with a scheme (RFC 3986: a letter, then letters, digits, "+",
// "-" or ".", then ":"): an absolute reference, which resolution leaves as it is.
bool hasScheme(std::string_view text)
{
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    return std::all_of(text.begin() + 1, text.begin() + static_cast<std::ptrdiff_t>(colon), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
}

// Percent-escapes what the URI grammar does not allow (spaces, bytes of non-ASCII
// characters), leaving the reserved characters and existing escapes alone.
std::string escapedForParsing(const std::string& text)
{
    XmlCharPtr escaped(xmlURIEscapeStr(chars(text), reinterpret_cast<const xmlChar*>(":/?#[]@!$&'()*+,;=%~")));
    return escaped ? reinterpret_cast<const char*>(escaped.get()) : text;
}

bool build(const std::string& reference, const std::string& base, std::string& result)
{
    XmlCharPtr built(xmlBuildURI(chars(reference), chars(base)));
    if (!built)
        return false;
    result = reinterpret_cast<const char*>(built.get());
    return true;
}

} // namespace

std::string ResolveUrl(std::string_view rawReference, std::string_view rawBase)
{
    const std::string reference(trimmed(rawReference));
    const std::string base(trimmed(rawBase));
    if (base.empty() || hasScheme(reference))
        return reference;
    std::string result;
    if (build(reference, base, result) || build(escapedForParsing(reference), escapedForParsing(base), result))
        return result;
    return reference;
}

bool IsHttpUrl(std::string_view url)
{
    const auto startsWith = [&](std::string_view scheme) {
        return url.size() > scheme.size() &&
               xmlStrncasecmp(reinterpret_cast<const xmlChar*>(url.data()),
                              reinterpret_cast<const xmlChar*>(scheme.data()), static_cast<int>(scheme.size())) == 0;
    };
    return startsWith("http://") || startsWith("https://");
}
