#pragma once
// HTML helpers for the composed channel page.

#include <string>
#include <string_view>

// Escapes &, <, >, " and CR for use in HTML text and attribute values.
std::string HtmlEscape(std::string_view text);

// True for addresses whose scheme runs code or embeds content instead of pointing at a
// page: javascript:, vbscript: and data: (ignoring case, leading blanks and the tabs and
// line breaks that browsers drop from a scheme).
bool IsUnsafeUrl(std::string_view url);

// A description's markup with active content removed (script, style, frames, objects,
// forms; event handler attributes; javascript:/vbscript:/data: addresses); ordinary
// markup is kept. Plain text comes back escaped.
std::string SanitizeHtmlFragment(std::string_view html);
