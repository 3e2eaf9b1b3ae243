#pragma once
// Reading HTML with libxml2's HTML parser: no network, no messages, errors recovered.

#include "store/uXml.h"

#include <cstddef>
#include <string>
#include <string_view>

// Parses an HTML document; encoding as given, else as the page declares it. Null when
// nothing could be read (an empty input).
xml::DocPtr ParseHtml(std::string_view bytes, const char* encoding = nullptr);

// The text an HTML fragment (UTF-8) shows, markup removed and references decoded. Text
// without markup or references comes back as it is.
std::string HtmlToText(std::string_view html);

// What an HTML fragment (UTF-8) reads as in a hint: its text without markup, references
// decoded, scripts and styles left out, each run of white space (line breaks and the
// breaks between blocks included) one space, no space at either end; cut after
// maxCharacters characters (at a word's end where one is near) with "…" added.
std::string HintText(std::string_view html, std::size_t maxCharacters);
