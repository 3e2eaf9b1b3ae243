#pragma once
// What a description may keep on the channel page: the elements and attributes feeds use
// for their text (formatting, lists, tables, links, images, figures, quotations, code).
// Everything else is dropped by the sanitizer.

#include <string_view>

namespace html_allowlist {

enum class TElementRule {
    Keep,   // written with its allowed attributes
    Unwrap, // the element goes, its children stay in its place
    Drop,   // the element goes with everything inside it
};

// The rule for an element name (any letter case). Raw-text and RCDATA elements, scripts,
// styles, frames, embedded objects, forms, media and foreign content are dropped whole;
// other elements off the list are unwrapped.
TElementRule ElementRule(std::string_view element);

// Elements without content or end tag (br, hr, img, wbr, col).
bool IsVoidElement(std::string_view element);

enum class TAttributeRule {
    Refused,
    Text,       // any text
    WebOrMail,  // an address: http, https or mailto
    Web,        // an address: http or https
};

// The rule for an attribute of a kept element (names in any letter case).
TAttributeRule AttributeRule(std::string_view element, std::string_view attribute);

} // namespace html_allowlist
