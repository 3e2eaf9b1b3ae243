#pragma once
// HTML helpers for the composed channel page.

#include <string>
#include <string_view>

// Escapes &, <, >, " and CR for use in HTML text and attribute values.
std::string HtmlEscape(std::string_view text);

// An address as a browser reads it from an attribute: leading and trailing blanks and
// control characters dropped, tabs and line breaks inside removed.
std::string BrowserAddress(std::string_view url);

// True when the address (as BrowserAddress reads it) is absolute with the scheme http or
// https (IsWebAddress), or also mailto (IsWebOrMailAddress), in any letter case. Relative
// addresses are refused: on a local page they would lead to local files.
bool IsWebAddress(std::string_view url);
bool IsWebOrMailAddress(std::string_view url);

// A description's markup reduced to the allowed elements and attributes (see
// uHtmlAllowlist.h) and written out again with every text and attribute value escaped.
// Raw-text, RCDATA and active elements go with their content, other elements off the list
// give way to their content; comments go. Links keep http, https and mailto addresses,
// images http and https ones. Every element written is closed within the fragment.
// With a web address as base (the article's link), relative addresses are resolved
// against it first, as the article's own page would read them.
std::string SanitizeHtmlFragment(std::string_view html, std::string_view base = {});

// The address resolved against base (RFC 3986), as it is when already absolute; empty
// when it cannot be resolved.
std::string ResolvedAddress(std::string_view address, std::string_view base);
